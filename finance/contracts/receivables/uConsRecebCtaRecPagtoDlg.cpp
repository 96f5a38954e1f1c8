/*
 * Shows the titles chosen for receipt, collects the documents received against them and saves the
 * receipt when the dialog closes with OK. ExecutarConsRecebCtaRecPagtoDlg creates the form, fills
 * it through Preparar and only then shows it. What CarregarTitulosRecebimento returns sets the
 * mode: a registered receipt makes ComPagamento true and locks the documents, otherwise they are
 * open for entry. While documents are entered, the events of cdsDocumentos propose the outstanding
 * balance for each new row and refresh the summary. FormCloseQuery gathers both datasets into one
 * TRecebimento, and the id it gets back in FRecebimento_Id tells the caller that something was
 * saved.
 */
#include "uConsRecebCtaRecPagtoDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "OsProcess.h"
#include "RecebimentoContas.h"
#include "TitulosRecebimento.h"
#include "uCadContaReceber.h"
#include "Exception.h"
#include "uConfigLocal.h"
#include "uLayoutPagina.h"

#include <QDateTime>
#include <QScopeGuard>

#include <memory>

namespace consRecebCtaRecPagtoDlg {

const char* const SSubtitulo = "Recebimento de contas à receber";

QString moeda(Currency v)
{
    return FormatCurr(QStringLiteral("#,##0.00"), v);
}

} // namespace consRecebCtaRecPagtoDlg

// The datasets and their sources come first because the page layout binds the grids and the
// navigator to them. The events come last because their handlers use controls that exist only
// after MontarPagina has filled the members named in Into.
TFConsRecebCtaRecPagtoDlg::TFConsRecebCtaRecPagtoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using namespace consRecebCtaRecPagtoDlg;
    setObjectName(QStringLiteral("FConsRecebCtaRecPagtoDlg"));
    setWindowTitle(QStringLiteral("Contas à receber"));
    resize(900, 600);
    cdsTitulos = new TKyClientDataSet(this);
    cdsTitulos->setObjectName(QStringLiteral("cdsTitulos"));
    cdsTitulos->Criar(CamposTitulosRecebimento());
    dtsTitulos = new TKyDataSource(cdsTitulos, this);
    dtsTitulos->setObjectName(QStringLiteral("dtsTitulos"));
    dtsTitulos->setAutoEdit(false);
    cdsDocumentos = new TKyClientDataSet(this);
    cdsDocumentos->setObjectName(QStringLiteral("cdsDocumentos"));
    // DataRecebimento is closed to typing; its value is put in by code through ForceValue, from
    // FDataRecebimento on a new row or from the stored document on a paid title.
    cdsDocumentos->Criar({{"Numero", ftString, 16, "Número", 15},
                          {"DataRecebimento", ftDate, 0, "Recebimento", 13, coSomenteLeitura},
                          {"Documento", ftString, 12, "Tipo Documento", 16},
                          {"Observacao", ftString, 50, "Observação", 40},
                          {"Valor", ftCurrency, 0, "Valor", 13}});
    for (const char* c : {"DataRecebimento", "Documento", "Valor"})
        cdsDocumentos->FieldByName(QLatin1String(c)).setRequired(true);
    cdsDocumentos->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // The field keeps what DocumentoRecebido returns for the typed text, not the text itself.
    cdsDocumentos->FieldByName(QStringLiteral("Documento")).OnSetText = [](Field& f, const QString& t) {
        f.setAsString(DocumentoRecebido(t));
    };
    dtsDocumentos = new TKyDataSource(cdsDocumentos, this);
    dtsDocumentos->setObjectName(QStringLiteral("dtsDocumentos"));

    const auto resumo = [](const char* nome, const char* rotulo, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Name = nome, .Caption = rotulo, .Width = 14, .Beside = aoLado, .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Recebimento", .Subtitle = SSubtitulo, .Rows = {
        {.Kind = ckGroup, .Name = "grpTitulos", .Caption = "Títulos", .Rows = {
            LinhaLeitura({.Name = "edtDataPagamento", .Caption = "Pagamento em:", .LabelPos = poLeftCenter,
                          .Width = 12, .Into = &edtDataPagamento}),
            {.Kind = ckGrid, .Name = "grdTitulos", .Source = dtsTitulos, .Into = &grdTitulos},
        }},
        {.Kind = ckGroup, .Name = "grpDocumentos", .Caption = "Documentos recebidos", .Rows = {
            {.Kind = ckNavigator, .Name = "navDocumentos", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Source = dtsDocumentos, .Into = &navDocumentos},
            {.Kind = ckGrid, .Name = "grdDocumentos", .Lines = 6, .Source = dtsDocumentos, .Into = &grdDocumentos},
        }},
        {.Kind = ckGroup, .Name = "grpResumo", .Caption = "Resumo", .Rows = {
            {.Kind = ckGroup, .Name = "grpAdicionais", .Caption = "Adicionais", .Rows = {
                resumo("edtDesconto", "Desconto", false, &edtDesconto),
                resumo("edtAcrescimo", "Acréscimo", true, &edtAcrescimo)}},
            {.Kind = ckGroup, .Name = "grpTotais", .Caption = "Totais", .Beside = true, .Rows = {
                resumo("edtTotalTitulos", "Títulos", false, &edtTotalTitulos),
                resumo("edtTotalDocumentos", "Documentos", true, &edtTotalDocumentos)}},
        }},
    }});
    // clang-format on
    for (TKyEdit* e : {edtDesconto, edtAcrescimo, edtTotalTitulos, edtTotalDocumentos})
        e->setAlignment(TAlignment::Right);
    grdTitulos->setReadOnly(true);
    // A calculator is offered only when the workstation names one; it runs with no arguments.
    const QString calculadora = GetConfigLocal().ProgCalculadora();
    // Without a configured program no button is added and navCalculadora stays null, so test it
    // before use.
    if (!calculadora.isEmpty()) {
        navCalculadora = navDocumentos->AddButton(QStringLiteral("navCalculadora"), QStringLiteral("Calculadora"));
        // The path is captured by value because the click comes long after the constructor's local
        // has gone.
        navCalculadora->OnClick = [calculadora](QObject*) {
            if (!osStartDetachedProgram(calculadora, {}))
                RaiseError(QStringLiteral("Não foi possível iniciar a calculadora: %1").arg(calculadora));
        };
    }

    // The balance is taken before the insert because TotalDocumentos moves the cursor through the
    // dataset, which must not happen once the new row is open. With titles of 500.00 and documents
    // of 200.00 already posted, FSaldoPagamento becomes 300.00 and OnNewRecord offers it as the
    // Valor.
    FEventos.Ligar(cdsDocumentos->BeforeInsert,
                   [this](DataSet&) { FSaldoPagamento = TotalTitulos() - TotalDocumentos(); });
    FEventos.Ligar(cdsDocumentos->OnNewRecord, [this](DataSet&) {
        cdsDocumentos->ForceValue(QStringLiteral("DataRecebimento"), Variant(TDateTime::fromQDate(FDataRecebimento)));
        cdsDocumentos->ForceValue(QStringLiteral("Valor"), Variant(FSaldoPagamento));
    });
    FEventos.Ligar(cdsDocumentos->AfterPost, [this](DataSet&) { atualizarResumo(); });
    FEventos.Ligar(cdsDocumentos->AfterDelete, [this](DataSet&) { atualizarResumo(); });
    // Titles past their due date and grace, unpaid, in red.
    FEventos.Ligar(grdTitulos, &TDBGrid::OnDrawColumnCell,
                   [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
                       DataSet& d = *cdsTitulos;
                       // Rows under the selection keep the selection colours, and cells with no
                       // data row behind them are left alone.
                       if (cel.row < 0 || !d.Active() || grade.ShowSelection(estado))
                           return;
                       // Values are read by the row being painted, not from the current record, so
                       // painting does not depend on where the cursor stands.
                       const Variant venc = d.ViewValue(cel.row, d.FieldByName(QStringLiteral("DataVencimento")));
                       const Variant pago = d.ViewValue(cel.row, d.FieldByName(QStringLiteral("DataRecebimento")));
                       const int carencia = d.ViewValue(cel.row, d.FieldByName(QStringLiteral("Carencia"))).toInt();
                       if (venc.isNullOrUnassigned() || !pago.isNullOrUnassigned())
                           return;
                       // The comparison uses the workstation's current date, not the payment date.
                       // Due on the 10th with a Carencia of 5, a title is still normal on the 15th
                       // and turns red on the 16th.
                       if (QDateTime::currentDateTime().date() > venc.toDateTime().toQDate().addDays(carencia)) {
                           cel.fontColor = Qt::red;
                           // The cell is drawn again here so that the changed font colour shows.
                           grade.DefaultDrawColumnCell(cel, coluna, estado);
                       }
                   });
}

// Sums the Total column of the loaded titles, or gives zero while the dataset is closed. The guard
// puts the cursor back, so the grid's current row survives the walk.
Currency TFConsRecebCtaRecPagtoDlg::TotalTitulos() const
{
    Currency t;
    DataSet& d = *cdsTitulos;
    if (!d.Active())
        return t;
    const DisabledControls quieto(d, DisabledControls::RestoreCursor);
    for (d.First(); !d.Eof(); d.Next())
        t += d.FieldByName(QStringLiteral("Total")).AsCurrency();
    return t;
}

Currency TFConsRecebCtaRecPagtoDlg::TotalDocumentos() const
{
    Currency t;
    DataSet& d = *cdsDocumentos;
    // Leaving early on an empty dataset also avoids taking a bookmark where there is no record.
    if (!d.Active() || d.IsEmpty())
        return t;
    // Although the method is const, it walks the live dataset; the bookmark returns the user to
    // the row they were on.
    const TBookmark atual = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        t += d.FieldByName(QStringLiteral("Valor")).AsCurrency();
    d.GotoBookmark(atual);
    return t;
}

// Runs after each document posted or deleted, and once more at the end of loading a paid title.
void TFConsRecebCtaRecPagtoDlg::atualizarResumo()
{
    using consRecebCtaRecPagtoDlg::moeda;
    const Currency t = TotalTitulos();
    const Currency p = TotalDocumentos();
    edtTotalDocumentos->setText(moeda(p));
    // On a registered receipt the discount and surcharge are the stored ones set by Preparar, so
    // they are not derived again from the difference.
    if (ComPagamento)
        return;
    // At most one of the two is above zero. Titles of 500.00 against documents of 480.00 give a
    // discount of 20.00 and no surcharge; documents of 530.00 give a surcharge of 30.00 and no
    // discount.
    edtDesconto->setText(moeda(t > p ? t - p : Currency()));
    edtAcrescimo->setText(moeda(p > t ? p - t : Currency()));
}

// Must run before the dialog is shown: it sets the ids, date and mode that the events and
// FormCloseQuery rely on.
void TFConsRecebCtaRecPagtoDlg::Preparar(const QList<int>& Ids, Currency Total, QDate DataRecebimento)
{
    using consRecebCtaRecPagtoDlg::moeda;
    QStringList ids;
    for (int id : Ids)
        ids << QString::number(id);
    // The ids are kept as text such as "12,15,20", which FormCloseQuery splits again when it
    // builds the receipt.
    FContasReceber_id = ids.join(QLatin1Char(','));
    FDataRecebimento = DataRecebimento;
    FTotalContas = Total;
    edtDataPagamento->setText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), TDateTime::fromQDate(DataRecebimento)));
    edtTotalTitulos->setText(moeda(Total));
    edtTotalDocumentos->setText(moeda(Currency()));
    cdsDocumentos->EmptyDataSet();
    const std::optional<TRecebimentoRegistrado> r =
        CarregarTitulosRecebimento(DM->Connection, Ids, DataRecebimento, *cdsTitulos);
    cdsTitulos->setIndexFieldNames(QStringLiteral("DataVencimento;Numero"));
    // Set before any document is appended below, because each Post reaches atualizarResumo, which
    // reads this flag.
    ComPagamento = r.has_value();
    if (!ComPagamento) {
        // The rows just loaded must add up exactly to the total the caller passed; a mismatch
        // raises here, before the dialog is shown.
        if (TotalTitulos() != Total)
            RaiseError(SMsgDadosAlterados);
        edtDesconto->setText(moeda(Currency()));
        edtAcrescimo->setText(moeda(Currency()));
        return;
    }
    pagMestre->setSubtitle(QString::fromUtf8(consRecebCtaRecPagtoDlg::SSubtitulo) + QLatin1Char('\r') + r->Texto());
    edtDesconto->setText(moeda(r->Desconto));
    edtAcrescimo->setText(moeda(r->Acrescimo));
    // Replaces the caller's total written above with the sum of the rows actually loaded for the
    // receipt.
    edtTotalTitulos->setText(moeda(TotalTitulos()));
    for (const TDocumentoRecebido& d : r->Documentos) {
        // Append fires OnNewRecord, which fills in the date and a balance; the stored values then
        // overwrite both.
        cdsDocumentos->Append();
        cdsDocumentos->ForceValue(QStringLiteral("Numero"), Variant(d.Numero));
        cdsDocumentos->ForceValue(QStringLiteral("DataRecebimento"), Variant(TDateTime::fromQDate(d.DataRecebimento)));
        cdsDocumentos->ForceValue(QStringLiteral("Documento"), Variant(d.Documento));
        cdsDocumentos->ForceValue(QStringLiteral("Observacao"), Variant(d.Observacao));
        cdsDocumentos->ForceValue(QStringLiteral("Valor"), Variant(d.Valor));
        cdsDocumentos->Post();
    }
    cdsDocumentos->First();
    atualizarResumo();
    // Editing is closed off only after the stored documents are in, through the data source, the
    // grid and the navigator alike.
    dtsDocumentos->setAutoEdit(false);
    grdDocumentos->setReadOnly(true);
    navDocumentos->setEnabled(false);
}

// Saving happens while the dialog is asking to close, so an exception from the save interrupts the
// closing and the user keeps what was typed.
void TFConsRecebCtaRecPagtoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    // A document still being typed is posted first, otherwise the loop below would not collect its
    // final values.
    if (cdsDocumentos->IsEditing())
        cdsDocumentos->Post();
    // A paid title has nothing to save, and neither has a dialog closed by anything other than OK.
    if (ComPagamento || ModalResult() != mrOk)
        return;
    TRecebimento r;
    for (const QString& id : FContasReceber_id.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.Titulos << id.toInt();
    r.DataRecebimento = FDataRecebimento;
    // Summed again from the loaded rows rather than taken from FTotalContas.
    r.TotalTitulos = TotalTitulos();
    r.Usuario_Id = GetSession().GetAsInteger(QStringLiteral("Usuario_Id"));
    // The permission is only looked up here and travels with the receipt; this method does not
    // itself refuse a smaller amount.
    r.DireitoValorMenor = DM->ActionList.Permitido("actReceberContasMenor");
    DataSet& d = *cdsDocumentos;
    {
        // The inner block ends the guard before the save begins, so the cursor is already back in
        // place if a message or an error follows.
        const DisabledControls quieto(d, DisabledControls::RestoreCursor);
        for (d.First(); !d.Eof(); d.Next())
            r.Documentos.push_back({d.FieldByName(QStringLiteral("Numero")).AsString(),
                                    d.FieldByName(QStringLiteral("DataRecebimento")).AsDateTime().toQDate(),
                                    d.FieldByName(QStringLiteral("Documento")).AsString(),
                                    d.FieldByName(QStringLiteral("Observacao")).AsString(),
                                    d.FieldByName(QStringLiteral("Valor")).AsCurrency()});
    }
    // The balance title is typed in the registry inside the receipt's transaction: cancelling it or
    // a failure of its save undoes the receipt, and the dialog stays open.
    FRecebimento_Id = GravarRecebimento(
        DM->Connection, r,
        [] {
            // No is the default button, and any answer other than Yes counts as a refusal.
            return MessageDlgDef(SMsgConfirmaTituloSaldo, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
        },
        [](const TTituloSaldo& s) {
            // The callback returns nothing, so an exception is its way of telling the save that
            // the balance title was not made.
            if (!TFCadContaReceber::ExecutarTituloSaldo(s))
                throw EAbort();
        });
}

// The result comes from FRecebimento_Id and not from the modal result: viewing a paid title and
// pressing OK gives false, since nothing was saved.
bool ExecutarConsRecebCtaRecPagtoDlg(const QList<int>& Ids, Currency Total, QDate DataRecebimento)
{
    std::unique_ptr<TFConsRecebCtaRecPagtoDlg> dlg(CreateForm<TFConsRecebCtaRecPagtoDlg>());
    dlg->Preparar(Ids, Total, DataRecebimento);
    dlg->ShowModal();
    return dlg->FRecebimento_Id > 0;
}
