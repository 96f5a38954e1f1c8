/*
 * Splits a total into instalments, lets the user adjust them and saves them on OK once their sum
 * passes the check against that total. Preparar puts the caller's data into the single row of
 * cdsPadrao and keeps a copy in FDados. btnGerarContasClick combines that row with the three
 * number edits and replaces the rows of cdsParcelas with what GerarParcelas returns. Each
 * instalment posted or deleted brings TotalParcelas up to date through AtualizarTotalParcelas.
 * FormCloseQuery posts pending edits, checks and saves, and ExecutarContContasRecDlg hands FDados
 * back to the caller.
 */
#include "uContContasRecDlg.h"

#include "DataModule.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

#include <memory>

namespace contContasRec {

// The %s stays in place because the text is handed over unformatted to TipoDocumentoSetText.
const QString STipoDocumentoNaoCadastrado = QStringLiteral("Tipo de documento não cadastrado ou indisponível: %s");
const char* const SFormatoParcela = "#,##0.00";

} // namespace contContasRec

// The datasets are built before the page, whose edits and grid bind to dtsPadrao and dtsParcelas.
// The instalment events are linked at the end.
TFContContasRecDlg::TFContContasRecDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using namespace contContasRec;
    setObjectName(QStringLiteral("FContContasRecDlg"));
    setWindowTitle(QStringLiteral("Alteração de contas à receber"));
    resize(640, 460);

    cdsPadrao = new TKyClientDataSet(this);
    cdsPadrao->setObjectName(QStringLiteral("cdsPadrao"));
    // Holds one row. The description and both amounts are closed to typing, so code writes them
    // through ForceValue.
    cdsPadrao->Criar({{"TipoDocumento_Id", ftInteger, 0, "Tipo", 5},
                      {"TipoDocumento_Descricao", ftString, 45, "Tipo de documento", 45, coSomenteLeitura},
                      {"ValorContrato", ftCurrency, 0, "Valor do contrato", 12, coSomenteLeitura},
                      {"TotalParcelas", ftCurrency, 0, "Valor das parcelas", 12, coSomenteLeitura}});
    for (const char* campo : {"ValorContrato", "TotalParcelas"})
        cdsPadrao->FieldByName(QLatin1String(campo)).setDisplayFormat(QLatin1String(SFormatoParcela));
    // A typed code is handled by TipoDocumentoSetText, which gets the names of the code and
    // description fields so that it can deal with the two together.
    cdsPadrao->FieldByName(QStringLiteral("TipoDocumento_Id")).OnSetText = [this](Field&, const QString& texto) {
        GetEvento().TipoDocumentoSetText(*cdsPadrao, QStringLiteral("TipoDocumento_Id"),
                                         QStringLiteral("TipoDocumento_Descricao"), texto, QString(),
                                         STipoDocumentoNaoCadastrado);
    };
    dtsPadrao = new TKyDataSource(cdsPadrao, this);
    dtsPadrao->setObjectName(QStringLiteral("dtsPadrao"));

    cdsParcelas = new TKyClientDataSet(this);
    cdsParcelas->setObjectName(QStringLiteral("cdsParcelas"));
    // The document type id is hidden from the grid but still travels with each row, because
    // Parcelas reads it back for saving.
    cdsParcelas->Criar({{"TipoDocumento_Id", ftInteger, 0, nullptr, 0, coOculto},
                        {"TipoDocumento_Descricao", ftString, 35, "Tipo de documento", 30, coSomenteLeitura},
                        {"Parcela", ftString, 7, "Parcela", 7, coSomenteLeitura},
                        {"Numero", ftString, 15, "Número", 10},
                        {"DataVencimento", ftDate, 0, "Vencimento", 10},
                        {"DiaVencimento", ftString, 10, "Dia", 6, coSomenteLeitura},
                        {"Valor", ftCurrency, 0, "Valor", 10}});
    cdsParcelas->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QLatin1String(SFormatoParcela));
    // Rows are ordered by due date, so changing a date can move the row in the grid. Parcelas
    // returns the instalments in this same order.
    cdsParcelas->setIndexFieldNames(QStringLiteral("DataVencimento"));
    dtsParcelas = new TKyDataSource(cdsParcelas, this);
    dtsParcelas->setObjectName(QStringLiteral("dtsParcelas"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Contas à receber",
        .Subtitle = "Manutenção dos títulos de contas a receber.", .Source = dtsPadrao,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtTipoDocumento_Id", .Field = "TipoDocumento_Id",
             .Caption = "Tipo de documento", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtTipoDocumento_IdButtonClick(); }, .Into = &edtTipoDocumento_Id},
            {.Kind = ckEdit, .Name = "edtTipoDocumento_Descricao", .Field = "TipoDocumento_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtParcelas", .Caption = "Parcelas", .Width = 6, .DataType = dtInteger,
             .Default = 1, .Into = &edtParcelas},
            {.Kind = ckEdit, .Name = "edtPrazoInicial", .Caption = "Prazo inicial", .Width = 6, .Beside = true,
             .DataType = dtInteger, .Default = 30, .Into = &edtPrazoInicial},
            {.Kind = ckEdit, .Name = "edtIntervalo", .Caption = "Intervalo", .Width = 6, .Beside = true,
             .DataType = dtInteger, .Default = 30, .Into = &edtIntervalo},
            {.Kind = ckButton, .Name = "btnGerarContas", .Caption = "&Gerar contas", .Width = 14, .Beside = true,
             .OnChange = [this](QObject*) { btnGerarContasClick(); }, .Into = &btnGerarContas},
            {.Kind = ckEdit, .Name = "edtValorContrato", .Field = "ValorContrato", .Caption = "Total", .Width = 14,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGrid, .Name = "grdParcelas", .Source = dtsParcelas, .Into = &grdParcelas},
            {.Kind = ckEdit, .Name = "edtTotalParcelas", .Field = "TotalParcelas", .Caption = "Total das parcelas",
             .Width = 14, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on

    // Every instalment posted shows its weekday, and the defaults row the instalments' total.
    FEventos.Ligar(cdsParcelas->BeforePost, [this](DataSet&) {
        // The weekday is set in BeforePost so that it is stored with the same post as the date it
        // comes from. An instalment without a due date gets an empty weekday.
        const Field& data = cdsParcelas->FieldByName(QStringLiteral("DataVencimento"));
        cdsParcelas->ForceValue(QStringLiteral("DiaVencimento"),
                                Variant(data.IsNull() ? QString() : ShortDayNameOf(data.AsDateTime()).toUpper()));
    });
    FEventos.Ligar(cdsParcelas->AfterPost, [this](DataSet&) { AtualizarTotalParcelas(); });
    FEventos.Ligar(cdsParcelas->AfterDelete, [this](DataSet&) { AtualizarTotalParcelas(); });
}

// Call it before showing the dialog; it discards the instalments of any earlier use and starts
// with none, so TotalParcelas begins at zero.
void TFContContasRecDlg::Preparar(const TDadosContasReceberDlg& Dados)
{
    // The copy is needed after this call: NumeroPadrao is read from it when generating, and
    // ValorTotal when checking the sum on OK.
    FDados = Dados;
    edtParcelas->setAsInteger(1);
    edtPrazoInicial->setAsInteger(30);
    edtIntervalo->setAsInteger(30);
    cdsParcelas->EmptyDataSet();
    cdsPadrao->EmptyDataSet();
    cdsPadrao->Append();
    // An empty type id becomes 0 in the integer field.
    cdsPadrao->ForceValue(QStringLiteral("TipoDocumento_Id"),
                          Variant(Dados.TipoDocumento_Id.isEmpty() ? 0 : Dados.TipoDocumento_Id.toInt()));
    cdsPadrao->ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(Dados.TipoDocumento_Descricao));
    // The total arrives as a double and is turned into Currency here, as it is again in
    // FormCloseQuery, so the amount shown and the amount checked come from the same conversion.
    cdsPadrao->ForceValue(QStringLiteral("ValorContrato"), Variant(Currency::fromDouble(Dados.ValorTotal)));
    cdsPadrao->ForceValue(QStringLiteral("TotalParcelas"), Variant(Currency()));
    cdsPadrao->Post();
}

// Recalculates the sum from all the rows instead of adjusting the old one, so edits and deletions
// need no separate handling.
void TFContContasRecDlg::AtualizarTotalParcelas()
{
    Currency total;
    for (const TParcelaContaReceber& p : Parcelas())
        total += p.Valor;
    // If the user is in the middle of editing the defaults row, the total is written into that
    // edit and left for them to post. Otherwise the method opens the row and posts it itself,
    // leaving the dataset as it found it.
    const bool editando = cdsPadrao->IsEditing();
    if (!editando)
        cdsPadrao->Edit();
    cdsPadrao->ForceValue(QStringLiteral("TotalParcelas"), Variant(total));
    if (!editando)
        cdsPadrao->Post();
}

// Generating replaces the whole list, including instalments changed by hand. A count of zero or
// less keeps the present rows and only moves the focus to the grid.
void TFContContasRecDlg::btnGerarContasClick()
{
    const int parcelas = edtParcelas->AsInteger();
    if (parcelas > 0) {
        // A type code still being edited is posted first, so the value read next is the final one.
        if (cdsPadrao->IsEditing())
            cdsPadrao->Post();
        const int tipo = cdsPadrao->FieldByName(QStringLiteral("TipoDocumento_Id")).AsInteger();
        // The description given to the instalments is read from the table by id, not taken from
        // the defaults row.
        const QString descricao =
            KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM TipoDocumento WHERE Id = :Id"),
                     {{"Id", tipo}})
                .toString();
        // The base date comes from the database server, so the due dates do not depend on the
        // workstation's clock.
        const QDate hoje = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_DATE")).toDateTime().toQDate();
        // The instalments are worked out before the grid is touched; if this step raises, the
        // existing rows are still there.
        const auto geradas =
            GerarParcelas({.Total = cdsPadrao->FieldByName(QStringLiteral("ValorContrato")).AsCurrency(),
                           .Parcelas = parcelas,
                           .PrazoInicial = edtPrazoInicial->AsInteger(),
                           .Intervalo = edtIntervalo->AsInteger(),
                           .Hoje = hoje,
                           .NumeroPadrao = FDados.NumeroPadrao,
                           .TipoDocumento_Id = tipo,
                           .TipoDocumento_Descricao = descricao});
        // Drops a row that is half typed before the dataset is emptied, so that it is neither
        // posted nor validated.
        cdsParcelas->Cancel();
        cdsParcelas->EmptyDataSet();
        // Each Post in this loop runs BeforePost, which fills in the weekday, and AfterPost, which
        // recalculates the total.
        for (const TParcelaContaReceber& p : geradas) {
            cdsParcelas->Append();
            cdsParcelas->ForceValue(QStringLiteral("TipoDocumento_Id"), Variant(p.TipoDocumento_Id));
            cdsParcelas->ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(p.TipoDocumento_Descricao));
            cdsParcelas->ForceValue(QStringLiteral("Parcela"), Variant(p.Parcela));
            cdsParcelas->ForceValue(QStringLiteral("Numero"), Variant(p.Numero));
            cdsParcelas->ForceValue(QStringLiteral("DataVencimento"), Variant(TDateTime::fromQDate(p.DataVencimento)));
            cdsParcelas->ForceValue(QStringLiteral("Valor"), Variant(p.Valor));
            cdsParcelas->Post();
        }
        // Needed when geradas is empty: no row is posted then, so AfterPost does not run and the
        // former total would stay on screen.
        AtualizarTotalParcelas();
        // With the index on DataVencimento, this leaves the earliest instalment current.
        cdsParcelas->First();
    }
    grdParcelas->setFocus();
}

void TFContContasRecDlg::edtTipoDocumento_IdButtonClick()
{
    TTipoDocumento t;
    // Leaving the search without a choice changes nothing in the defaults row.
    if (!GetBusca().TipoDocumento(t, false))
        return;
    // The row is left in edit after the choice; btnGerarContasClick or FormCloseQuery posts it
    // later.
    if (!cdsPadrao->IsEditing())
        cdsPadrao->Edit();
    cdsPadrao->ForceValue(QStringLiteral("TipoDocumento_Id"), Variant(t.Id));
    cdsPadrao->ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(t.Descricao));
}

// Copies the rows of cdsParcelas into plain values, used both for the running total and for the
// save. It walks the live dataset, so a row still in edit must be posted before the call, as
// FormCloseQuery does.
std::vector<TParcelaContaReceber> TFContContasRecDlg::Parcelas() const
{
    std::vector<TParcelaContaReceber> parcelas;
    DataSet& p = *cdsParcelas;
    // Returns before a record number is taken, since an empty dataset has no position to restore.
    if (p.IsEmpty())
        return parcelas;
    const int atual = p.RecNo();
    // The guard restores the position even if reading a field raises. A record number is enough
    // because the walk neither adds, removes nor reorders rows.
    auto voltar = qScopeGuard([&] { p.setRecNo(atual); });
    for (p.First(); !p.Eof(); p.Next())
        parcelas.push_back(
            {.TipoDocumento_Id = p.FieldByName(QStringLiteral("TipoDocumento_Id")).AsInteger(),
             .TipoDocumento_Descricao = p.FieldByName(QStringLiteral("TipoDocumento_Descricao")).AsString(),
             .Parcela = p.FieldByName(QStringLiteral("Parcela")).AsString(),
             .Numero = p.FieldByName(QStringLiteral("Numero")).AsString(),
             .DataVencimento = p.FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate(),
             .Valor = p.FieldByName(QStringLiteral("Valor")).AsCurrency()});
    return parcelas;
}

// An exception raised here interrupts the closing, so the user can correct the instalments and
// press OK again.
void TFContContasRecDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Any result other than OK closes without posting, checking or saving.
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Instalments are posted before the defaults row: this post updates TotalParcelas, possibly
    // inside an edit still open on cdsPadrao, which the next step then closes.
    if (cdsParcelas->IsEditing())
        cdsParcelas->Post();
    if (cdsPadrao->IsEditing())
        cdsPadrao->Post();
    const std::vector<TParcelaContaReceber> parcelas = Parcelas();
    // The check uses the rows themselves and the total given by the caller, not the two amounts
    // displayed. When it fails, RaiseError leaves before FDados is changed or anything is saved.
    if (!TotalParcelasConfere(parcelas, Currency::fromDouble(FDados.ValorTotal)))
        RaiseError(SMsgTotalParcelas);
    // The chosen type goes into FDados before the save because GravarParcelas receives it, and the
    // caller gets the same values back.
    FDados.TipoDocumento_Id = cdsPadrao->FieldByName(QStringLiteral("TipoDocumento_Id")).AsString();
    FDados.TipoDocumento_Descricao = cdsPadrao->FieldByName(QStringLiteral("TipoDocumento_Descricao")).AsString();
    GravarParcelas(DM->Connection, FDados, parcelas);
}

// Dados is both input and output, and true means that the dialog ended with OK.
bool ExecutarContContasRecDlg(TDadosContasReceberDlg& Dados, bool AlterarDados)
{
    std::unique_ptr<TFContContasRecDlg> dlg(CreateForm<TFContContasRecDlg>());
    dlg->FAlterarDados = AlterarDados;
    dlg->Preparar(Dados);
    // Created after Preparar, so FDados already holds the caller's data when it is copied back,
    // whether the dialog ends with OK, is cancelled or raises. Being declared after dlg, the guard
    // runs before the form is destroyed.
    auto devolver = qScopeGuard([&] { Dados = dlg->FDados; });
    return dlg->ShowModal() == mrOk;
}
