/*
 * Runs the form that maintains continuous-form layouts, with the layout header in dsMestre and its
 * printed fields in the detail dsCampo. FormCreate links the pages to their datasets and calls
 * Preparar, which describes both datasets, ties the delete of the fields to the header's delete
 * and opens a list that starts empty. Search, clone and import each end by filtering the header on
 * one layout id. Clone and export save pending edits first and then act on the id given by
 * formularioAtual, while import cancels pending edits.
 */
#include "uFormulario.h"

#include "ArquivoFormulario.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySysUtils.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

namespace formulario {

const QString SNenhumFormulario = QStringLiteral("Nenhum formulário foi encontrado.");
const QString SDesejaClonar = QStringLiteral("Deseja clonar este registro?");
const QString SImportacaoRealizada = QStringLiteral("Importação realizada com sucesso.");

// Returns an empty string when the dialog is cancelled, which the callers take as a silent stop.
// When saving, a name typed without an extension gets ".for"; when opening, the file must already
// exist.
QString escolherArquivo(QWidget* pai, const QString& titulo, bool salvar)
{
    const QString pasta = AppPath() + QStringLiteral("for");
    QFileDialog dlg(pai, titulo, QDir(pasta).exists() ? pasta : AppPath());
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("for"));
    dlg.setNameFilters({QStringLiteral("Formulario (*.for)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

} // namespace formulario

using namespace formulario;

TFFormulario::TFFormulario(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FFormulario"));
    setWindowTitle(QStringLiteral("Formulários"));
    // The width is capped by the screen: a work area of 800 gives 800, one of 1920 gives 850, and
    // an unknown width of 0 falls back to 850.
    resize(std::min(850, WorkAreaRect().width() > 0 ? WorkAreaRect().width() : 850), 480);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Configurações principais para formulário contínuo.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtLargura", .Field = "Largura", .Caption = "Largura", .Width = 8},
            {.Kind = ckEdit, .Name = "edtAltura", .Field = "Altura", .Caption = "Altura", .Width = 8, .Beside = true},
            {.Kind = ckComboBox, .Name = "cbxLPP", .Field = "LPP", .Caption = "LPP", .Width = 8, .Beside = true,
             .Items = {"Seis", "Oito"}, .Style = csDropDownList},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniClonar = AdicionarComandoMenu("mniClonar", "Clonar", [this] { mniClonarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniExportar = AdicionarComandoMenu("mniExportar", "Exportar", [this] { mniExportarClick(); });
    mniImportar = AdicionarComandoMenu("mniImportar", "Importar", [this] { mniImportarClick(); });
    // Kept as a replaceable function so that export and import can run without showing a dialog.
    EscolherArquivo = [this](const QString& titulo, bool salvar) { return escolherArquivo(this, titulo, salvar); };

    // The detail must be created before its page, because the page takes dtsCampo as its source.
    dsCampo = CriarDetalhe("Campo", dtsCampo, QStringLiteral("Formulario_Id"));
    pagCampo =
        MontarPagina(this, {.Name = "pagCampo",
                            .Title = "Campos",
                            .Subtitle = "Configurações dos campos do formulário.",
                            .Source = dtsCampo,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navCampo",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdCampo", .Into = &grdCampo}}});
    // These columns hold 1 or 0 in the table. The grid pointer is filled by MontarPagina through
    // Into, so this has to follow the page.
    grdCampo->setBooleanFields({QStringLiteral("FonteNegrito=1,0"), QStringLiteral("FonteItalico=1,0"),
                                QStringLiteral("FonteSublinhado=1,0"), QStringLiteral("Imprimir=1,0"),
                                QStringLiteral("FormatarValor=1,0")});
    grdCampo->setCharCase(ecUpperCase);
}

// The page links need both pages and datasets from the constructor. Preparar comes last because it
// opens dsMestre.
void TFFormulario::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagCampo, {dsCampo}, {paOpen, paClose, paPost});
    Preparar();
}

void TFFormulario::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // No row has a null key, so the list opens empty until a search, clone or import sets another
    // filter.
    formularios::DescreverFormulario(*dsMestre, *dsMestre->Connection(), "Formulario.Id IS NULL");
    formularios::DescreverCampos(*dsCampo, *dsMestre->Connection(), true);
    // A layout goes with its fields, in the delete's transaction.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) { ExcluirTudo({dsCampo}); });
    dsMestre->Open();
}

// Gives 0 when there is no stored layout to act on: dataset closed, empty, or on a new row not yet
// posted. Callers test for 0 before they use the id.
int TFFormulario::formularioAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

// Replaces the current filter, so whatever the header list showed before gives way to this one
// layout.
void TFFormulario::mostrar(int Formulario_Id)
{
    dsMestre->Metadata().setFilter(QStringLiteral("Formulario.Id = ") + QString::number(Formulario_Id));
    dsMestre->ReOpen();
}

void TFFormulario::navMestreLocalizarClick()
{
    TFormulario f;
    if (GetBusca().Formulario(f))
        Filtrar(dsMestre, QStringLiteral("Formulario.Id = ") + QString::number(f.Id));
}

void TFFormulario::mniClonarClick()
{
    // Pending edits are settled first, since the clone is made from the stored layout by its id,
    // not from what is on screen.
    VerificarSalvar();
    const int id = formularioAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    if (!ConfirmMsg(SDesejaClonar))
        return;
    int copia = 0;
    try {
        copia = formularios::ClonarFormulario(*dsMestre->Connection(), id);
    } catch (...) {
        // After a failure the screen is brought back to what is stored, and the error still
        // reaches the user through the rethrow. An edit left open is cancelled before the refresh.
        if (dsMestre->IsEditing())
            dsMestre->Cancel();
        dsMestre->RefreshAll();
        throw;
    }
    mostrar(copia);
}

void TFFormulario::mniExportarClick()
{
    // The id is read after this call, so a layout that was still being inserted can have its
    // stored id by then.
    VerificarSalvar();
    const int id = formularioAtual();
    if (id == 0)
        RaiseError(SNenhumFormulario);
    const QString arquivo = EscolherArquivo(QStringLiteral("Exportar formulário"), true);
    if (arquivo.isEmpty())
        return;
    TKyWaitDlg espera;
    espera.Show(estoque::SAguardeProcessando);
    formularios::ExportarFormulario(*dsMestre->Connection(), id, arquivo);
}

void TFFormulario::mniImportarClick()
{
    // Import does not need a current layout, so an edit in progress is dropped rather than saved.
    // The list is then emptied, and this happens before a file is chosen, so it holds even when
    // the file dialog is cancelled.
    if (dsMestre->IsEditing()) {
        dsMestre->Cancel();
        dsMestre->Metadata().setFilter(QStringLiteral("Formulario.Id IS NULL"));
        dsMestre->ReOpen();
    }
    const QString arquivo = EscolherArquivo(QStringLiteral("Importar formulário"), false);
    if (arquivo.isEmpty())
        return;
    int id = 0;
    {
        // The inner block destroys the wait window before the success message is shown, and also
        // when the import throws.
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        id = formularios::ImportarFormulario(*dsMestre->Connection(), arquivo);
    }
    // The fields still open belong to the previous layout, so they are closed before the header
    // moves to the imported one.
    if (dsCampo->Active())
        dsCampo->Close();
    Assistente->setActivePage(pagMestre);
    InfoMsg(SImportacaoRealizada);
    mostrar(id);
}

TFFormulario* ExibirFormulario()
{
    return ShowForm<TFFormulario>(nullptr);
}
