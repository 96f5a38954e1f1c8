/*
 * Lists requisitioned tickets of a period and attaches the selected ones to a requisition the user
 * picks. The first wizard page holds the filter, and moving on from it runs the query on the read
 * connection. The result is a read-only query owned by FPassagens and shown through dtsPassagens,
 * so the grid works directly on it and selection is by grid row, not by a tick column. Processing
 * turns the selected rows into ticket ids, writes them through the main connection and runs the
 * query again.
 */
#include "uPassRequisitadaProcessar.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QItemSelectionModel>

#include <set>

namespace passRequisitadaProcessar {

const QString SSubtitulo =
    QStringLiteral("Consulta de passagens requisitadas que não estão disponíveis para faturamento.");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
const QString SEscolhaRequisicao = QStringLiteral("Escolha a requisição que deseja vincular as passagens!");

} // namespace passRequisitadaProcessar

// Builds both pages with a data source that has no dataset yet; Listar attaches one on the first
// advance. The grid options are set after the pages because MontarPagina creates the grid.
TFPassRequisitadaProcessar::TFPassRequisitadaProcessar(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    using namespace passRequisitadaProcessar;
    setObjectName(QStringLiteral("FPassRequisitadaProcessar"));
    setWindowTitle(QStringLiteral("Processamento de passagens requisitada"));
    resize(900, 560);
    dtsPassagens = new TKyDataSource(nullptr, this);
    dtsPassagens->setObjectName(QStringLiteral("dtsPassagens"));
    // The source only displays, so typing in a bound control must not start an edit.
    dtsPassagens->setAutoEdit(false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Consulta de passagens requisitadas que "
                                                                                  "não estão disponíveis para faturamento.",
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "Período", .Rows = LinhasPeriodo(
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Into = &edtDataFinal})}},
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa",
                              .CharCase = ecUpperCase, .StrZero = 5, .MaxLength = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .MaxLength = 10,
              .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .MaxLength = 5, .Into = &edtSerie},
             {.Name = "edtBilhete", .Caption = "Número do bilhete", .Width = 12, .Beside = true,
              .CharCase = ecUpperCase, .StrZero = 10, .MaxLength = 10, .Into = &edtBilhete}},
        })});
    pagPassagens = MontarPagina(this, {.Name = "pagPassagens", .Title = "Passagens", .Subtitle = "Consulta de passagens "
                                                                                                   "requisitadas que não estão disponíveis para faturamento.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagens,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdPassagens", .Into = &grdPassagens},
            {.Kind = ckButton, .Name = "btnProcessar", .Caption = "Processar", .Width = 14,
             .OnChange = [this](QObject*) { btnProcessarClick(); }},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // The grid is a list to choose from: no editing, no inserting and no deleting.
    grdPassagens->setReadOnly(true);
    grdPassagens->setExOptions(grdPassagens->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    grdPassagens->setOptions(grdPassagens->Options() << dgRowSelect);
    // Allows several rows through Ctrl and Shift, which Selecionadas then gathers.
    grdPassagens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole rows have to be selected, because the selectedRows call in Selecionadas reports only
    // rows selected across all their columns.
    grdPassagens->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Read once, so both ends of the default period are the same day even if midnight passes in
    // between.
    const TDateTime hoje = TDateTime::today();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
}

// Gathers the filter without checking it; Listar refuses blank dates, and the texts go on as
// typed.
TFiltroProcessamento TFPassRequisitadaProcessar::Filtro() const
{
    TFiltroProcessamento f;
    f.DataInicial = edtDataInicial->Date();
    f.DataFinal = edtDataFinal->Date();
    f.Empresa = edtEmpresa_Codigo->Text();
    f.Modelo = edtModelo->Text();
    f.Serie = edtSerie->Text();
    f.Bilhete = edtBilhete->Text();
    return f;
}

// Lists only when moving from the parameters to the tickets, so going back costs no query.
void TFPassRequisitadaProcessar::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base call, which gets ToPage by reference and could change it.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagPassagens;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Listar();
}

// Checks the period, runs the query and swaps it in for the previous one. It serves both the page
// change and the refresh after processing.
void TFPassRequisitadaProcessar::Listar()
{
    const TFiltroProcessamento f = Filtro();
    // Both dates are mandatory and are checked before the wait window appears, so the error points
    // at the empty field with no query started.
    if (f.DataInicial.isZero())
        RaiseControlErrorFmt(edtDataInicial, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {edtDataInicial->LabelCaption()});
    if (f.DataFinal.isZero())
        RaiseControlErrorFmt(edtDataFinal, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {edtDataFinal->LabelCaption()});
    // Held in a local until the query has succeeded: if it throws, FPassagens and the grid keep
    // the previous list.
    std::unique_ptr<TKyZReadOnlyQuery> passagens;
    {
        // The block ends the life of the wait window before the grid receives its data, and also
        // takes it down when the query throws.
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(passRequisitadaProcessar::SAguarde);
        passagens = ListarPassagensProcessamento(DM->ConnectionLeitura, f);
        espera.Update(true);
    }
    // Hidden from the grid but kept in the dataset, because Selecionadas reads the ids from it.
    passagens->FieldByName(QStringLiteral("Id")).setVisible(false);
    // The source is pointed at the new query before the move, which destroys the old one; in the
    // opposite order the source would for a moment refer to a deleted dataset.
    dtsPassagens->setDataSet(passagens.get());
    FPassagens = std::move(passagens);
    FPassagens->First();
}

// Translates grid rows into ticket ids without moving the cursor: ViewValue reads a given row
// directly. It returns an empty list before the first listing and when the query has no rows.
QList<int> TFPassRequisitadaProcessar::Selecionadas() const
{
    QList<int> ids;
    if (!FPassagens || !FPassagens->Active() || FPassagens->IsEmpty())
        return ids;
    const Field& id = FPassagens->FieldByName(QStringLiteral("Id"));
    // The set removes repeats and sorts, so rows clicked in the order 4, 1 are returned as 1, 4.
    std::set<int> linhas;
    if (QItemSelectionModel* s = grdPassagens->selectionModel())
        for (const QModelIndex& i : s->selectedRows())
            linhas.insert(i.row());
    for (int linha : linhas)
        if (linha < FPassagens->RecordCount())
            ids << FPassagens->ViewValue(linha, id).toInt();
    // With no row selected the current record counts as the choice, so a non-empty list yields at
    // least one id.
    if (ids.isEmpty())
        ids << id.AsInteger();
    return ids;
}

// Takes the selection first, then asks for the requisition, so the tickets are settled before
// another window opens.
void TFPassRequisitadaProcessar::btnProcessarClick()
{
    const QList<int> bilhetes = Selecionadas();
    if (bilhetes.isEmpty())
        RaiseError(SMsgNenhumRegistro);
    InfoMsg(passRequisitadaProcessar::SEscolhaRequisicao);
    TRequisicao r;
    // Leaving the search without a choice ends here with nothing written and the selection
    // untouched.
    if (!GetBusca().Requisicao(r, QString(), true))
        return;
    ProcessarPassagens(DM->Connection, r.Id, bilhetes);
    // Lists again with the same filter, so the grid reflects what was just written.
    Listar();
}

TFPassRequisitadaProcessar* AbrirPassRequisitadaProcessar()
{
    auto* f = CreateForm<TFPassRequisitadaProcessar>(nullptr);
    f->show();
    BringFormToFront(f);
    return f;
}
