/*
 * Searches requisitioned ALPs and hands the marked ones to the invoicing screen. The controls of
 * the first wizard page are turned into a filter, and moving forward to the list page runs the
 * query and copies its rows into a client dataset. Grid, buttons and marks then work on that copy,
 * not on the open query. Two kinds of choice live side by side: "Gerar fatura" takes the marked
 * rows, while "Detalhes da alp" and "Fatura" take the current row. The copy is as old as the last
 * move forward, so going back and advancing again refreshes it and clears the marks.
 */
#include "uConsAlpRequisitadaFat.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KywwDBDateTimePicker.h"
#include "Requisicoes.h"
#include "uAlpRequisitadaFaturamento.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uContratoDigitado.h"
#include "uLayoutPagina.h"
#include "uServicos.h"

#include "KyStdCtrls.h"

namespace consAlpFat {

// Field name of the mark column. The field list given to Criar spells the same name as a literal,
// so both have to change together.
const QString SSelecao = QStringLiteral("Selecao");

} // namespace consAlpFat

// Order matters here: the dataset comes first because the list page takes its data source, and the
// pages come before the wiring because MontarPagina is what fills the control members, which are
// null until then.
TFConsAlpRequisitadaFat::TFConsAlpRequisitadaFat(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsAlpRequisitadaFat"));
    setWindowTitle(QStringLiteral("Consulta de ALP requisitada para faturamento"));
    // The form deletes itself when closed, so a pointer to it, such as the one
    // AbrirConsAlpRequisitadaFat returns, must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 580);
    cdsLista = new TKyClientDataSet(this);
    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    dtsLista = new TKyDataSource(cdsLista, this);
    dtsLista->setObjectName(QStringLiteral("dtsLista"));
    // The mark is the one column without coSomenteLeitura. Consultar copies the query's columns
    // into these by name, so names here and in the query have to agree.
    cdsLista->Criar({{"Selecao", ftBoolean, 0, "*", 2},
                     {"Id", ftInteger, 0, "Id", 8, coSomenteLeitura},
                     {"AgenciaEmitente_Codigo", ftString, 5, "Cód.", 5, coSomenteLeitura},
                     {"AgenciaEmitente_Nome", ftString, 30, "Agência emitente", 30, coSomenteLeitura},
                     {"Alp_Numero", ftInteger, 0, "Nº ALP", 11, coSomenteLeitura},
                     {"DataOperacao", ftDate, 0, "Emissão", 10, coSomenteLeitura},
                     {"Pessoa_Id_Cliente", ftInteger, 0, "Cód.", 11, coSomenteLeitura},
                     {"Cliente_Nome", ftString, 50, "Cliente", 60, coSomenteLeitura},
                     {"Cliente_Publico", ftString, 8, "Público", 8, coSomenteLeitura},
                     {"Alp_Total", ftCurrency, 0, "Total", 8, coSomenteLeitura},
                     {"Requisicao_Numero", ftString, 11, "Nº Requisição", 11, coSomenteLeitura},
                     {"FaturadaPorAlp", ftBoolean, 0, "Faturada", 8, coSomenteLeitura},
                     {"FaturadaPorBilhete", ftBoolean, 0, "Faturada", 8, coSomenteLeitura},
                     {"Contrato_Numero", ftString, 13, "Nº Contrato", 11, coSomenteLeitura},
                     {"Contrato_Id", ftInteger, 0, "Contrato_Id", 8, coSomenteLeitura},
                     {"TipoDocumento_Id", ftInteger, 0, "TipoDocumento_Id", 8, coSomenteLeitura},
                     {"PlanoPagto_Id", ftInteger, 0, "PlanoPagto_Id", 8, coSomenteLeitura},
                     {"RequisitadaFatura_Id", ftInteger, 0, "RequisitadaFatura_Id", 8, coSomenteLeitura}});
    cdsLista->FieldByName(QStringLiteral("Alp_Total")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Hidden but still needed: Id identifies the ALP for the details and for the invoice, the two
    // Faturada flags drive the row colour, and RequisitadaFatura_Id is what "Fatura" opens.
    for (const char* oculto :
         {"Id", "FaturadaPorAlp", "FaturadaPorBilhete", "TipoDocumento_Id", "PlanoPagto_Id", "RequisitadaFatura_Id"})
        cdsLista->FieldByName(QLatin1String(oculto)).setVisible(false);
    // Shared shape of the read-only boxes that LigarCodigo fills. The last argument is the address
    // of the member that receives the built control; a null caption is used for a name that stands
    // next to its code.
    const auto leitura = [](const char* nome, const char* rotulo, int largura, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Name = nome, .Caption = rotulo, .Width = largura, .Beside = aoLado, .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para listar as ALPs para faturamento.", .Rows = {
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "  Contrato  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Número", .Width = 10,
                 .DataType = dtInteger, .Into = &edtContrato_Numero},
                leitura("edtContrato_Id", "Identificação", 8, true, &edtContrato_Id),
                leitura("edtContrato_AprovadoEm", "Aprovado em", 18, true, &edtContrato_AprovadoEm),
                leitura("edtContrato_AprovadoPor", "Aprovado por", 0, true, &edtContrato_AprovadoPor),
                leitura("edtContrato_Cliente_Id", "Cliente", 8, false, &edtContrato_Cliente_Id),
                leitura("edtContrato_Cliente_Nome", nullptr, 0, true, &edtContrato_Cliente_Nome),
                leitura("edtContrato_Empresa_Id", "Empresa", 8, false, &edtContrato_Empresa_Id),
                leitura("edtContrato_Empresa_Nome", nullptr, 0, true, &edtContrato_Empresa_Nome),
            }},
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6, .StrZero = 4,
             .Into = &edtAgencia_Codigo},
            leitura("edtAgencia_Nome", nullptr, 0, true, &edtAgencia_Nome),
            {.Kind = ckGroup, .Name = "grpDataOperacao", .Caption = "  Data de operação  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Inicial", .Width = 12,
                 .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Final", .Width = 12, .Beside = true,
                 .Into = &edtDataFinal},
            }},
            {.Kind = ckComboBox, .Name = "cbxFiltroExtra", .Caption = "Filtro extra", .Width = 12,
             .Items = {"Todas", "A faturar", "Faturadas"}, .Style = csDropDownList, .Default = 0,
             .Into = &cbxFiltroExtra},
            {.Kind = ckComboBox, .Name = "cbxTipoCliente", .Caption = "Tipo de cliente", .Width = 12, .Beside = true,
             .Items = {"Todos", "Público", "Não público"}, .Style = csDropDownList, .Default = 0,
             .Into = &cbxTipoCliente},
        }});
    // Last page of the wizard, so only Back and Cancel are offered. The button handlers capture
    // this and read the members at click time, which is why they may mention grdLista before the
    // grid row is built.
    pagLista = MontarPagina(this, {.Name = "pagLista", .Title = "ALP requisitada",
        .Subtitle = "Para gerar a fatura é necessário marcar as alps que deseja e clique em gerar fatura.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsLista,
        .Rows = {
            LinhaBotao({.Name = "btnTodos", .Caption = "Todos", .Width = 14, .Into = &btnTodos},
                       [this] { Marcar(true); }),
            LinhaBotao({.Name = "btnNenhum", .Caption = "Nenhum", .Width = 14, .Beside = true, .Into = &btnNenhum},
                       [this] { Marcar(false); }),
            LinhaBotao({.Name = "btnDetalhes", .Caption = "Detalhes da alp", .Width = 14, .Beside = true,
                        .Into = &btnDetalhes},
                       [this] { btnDetalhesClick(); }),
            LinhaBotao({.Name = "btnGerarFatura", .Caption = "Gerar fatura", .Width = 14, .Beside = true,
                        .Into = &btnGerarFatura},
                       [this] { btnGerarFaturaClick(); }),
            LinhaBotao({.Name = "btnFatura", .Caption = "Fatura", .Width = 14, .Beside = true, .Into = &btnFatura},
                       [this] { btnFaturaClick(); }),
            LinhaBotao({.Name = "btnExportar", .Caption = "Exportar", .Width = 14, .Beside = true, .Into = &btnExportar},
                       [this] { KyExportarGrade(*grdLista); }),
            {.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista},
            {.Kind = ckLabel, .Name = "lblTotal", .Caption = "Total em ALPs", .Into = &lblTotal},
        }});
    // clang-format on
    // Several contracts of the typed number: none is taken.
    LigarCodigo(edtContrato_Numero,
                {edtContrato_Numero, edtContrato_Id, edtContrato_AprovadoEm, edtContrato_AprovadoPor,
                 edtContrato_Cliente_Id, edtContrato_Cliente_Nome, edtContrato_Empresa_Id, edtContrato_Empresa_Nome},
                LigacaoContratoDigitado(
                    {.Tipos = {STipoPassagemRequisitada},
                     .Situacoes = {SContratoAprovado},
                     .Campos = {"Numero", "Id", "AprovadoEm", "AprovadoPor_Nome", "Cliente_Id", "Cliente_Nome",
                                "Empresa_Id", "Empresa_Nome"},
                     .Buscar = []() -> std::optional<int> {
                         TContrato c;
                         // The search fills c by reference; when it gives no contract, nullopt
                         // says so, instead of an Id taken from an unfilled record.
                         if (!GetBusca().Contrato(c, {STipoTerceiros, STipoPassagemRequisitada, STipoVendasParceiros},
                                                  QString()))
                             return std::nullopt;
                         return c.Id;
                     },
                     .Varios = TVariosContratos::Nenhum}));
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    // Both ends start at today, so a search with untouched dates covers a single day.
    edtDataInicial->setDate(TDateTime::fromQDate(QDate::currentDate()));
    edtDataFinal->setDate(TDateTime::fromQDate(QDate::currentDate()));
    grdLista->setBooleanFields(grdLista->BooleanFields() << consAlpFat::SSelecao);
    // The >> operator takes options out of the set: the user may edit marks, but rows come in and
    // go out only through Consultar.
    grdLista->setExOptions(grdLista->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    // The service name has to be the one btnDetalhesClick looks up.
    VincularServico<IAbrirAlp>(btnDetalhes, QStringLiteral("AbrirAlp"));
    // Invoiced rows (by voucher or by ticket) green with white text, unless selected.
    FEventos.Ligar(
        grdLista, &TDBGrid::OnDrawColumnCell,
        [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
            // A negative row is no data row. Returning early leaves the cell as the grid draws it,
            // which keeps the selection visible on an invoiced row too.
            if (cel.row < 0 || grade.ShowSelection(estado))
                return;
            // Painting goes through rows that are not the current one, so the flags are read for
            // the row of the cell by ViewValue. Reading the field directly would give every row
            // the colour of the current record.
            if (!cdsLista->ViewValue(cel.row, cdsLista->FieldByName(QStringLiteral("FaturadaPorAlp"))).toBool()
                && !cdsLista->ViewValue(cel.row, cdsLista->FieldByName(QStringLiteral("FaturadaPorBilhete"))).toBool())
                return;
            // Colours are set before the default drawing, since that call paints the cell with
            // them.
            cel.brushColor = QColor(0, 128, 0);
            cel.fontColor = Qt::white;
            grade.DefaultDrawColumnCell(cel, coluna, estado);
        });
    // Moving to another row can change whether "Fatura" applies, so the button follows the data
    // source. FEventos, as the last member, is destroyed before the child objects, dataset
    // included, which the base destructor deletes.
    FEventos.Conectar(dtsLista, &DataSource::dataChange, this, [this](Field*) { atualizarBotoes(); });
}

// Reads the controls afresh on each call and changes nothing, so the filter matches what is on the
// page at that moment.
TFiltroAlpAFaturar TFConsAlpRequisitadaFat::Filtro() const
{
    TFiltroAlpAFaturar f;
    // 0 stands for no contract. The Id box is read, not the typed number, because the Id is filled
    // only once the number has been resolved.
    f.Contrato_Id = edtContrato_Id->Text().trimmed().isEmpty() ? 0 : edtContrato_Id->Text().toInt();
    // A code of no section the user may see lists nothing, as a search would.
    f.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    // The name box shows whether the code was resolved. A typed 0042 with a blank name becomes the
    // control character, while an empty code stays empty and is not treated as unknown.
    if (!f.Agencia_Codigo.isEmpty() && edtAgencia_Nome->Text().isEmpty())
        f.Agencia_Codigo = QStringLiteral("\x01");
    f.Inicial = edtDataInicial->Date().toQDate();
    f.Final = edtDataFinal->Date().toQDate();
    // The combo texts themselves go into the filter, so "A faturar" or "Público" is a value as
    // well as a caption. Rewording an item changes what the query receives.
    f.FiltroExtra = cbxFiltroExtra->Text();
    f.TipoCliente = cbxTipoCliente->Text();
    return f;
}

void TFConsAlpRequisitadaFat::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base call because ToPage is a reference that the base may redirect, and the
    // test is about the move as requested. Only the step from parameters to list counts; going
    // back runs no query.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagLista;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Consultar();
}

// Replaces the whole list: query, copy, total, then button state. Earlier marks are lost, since
// each row is appended unmarked.
void TFConsAlpRequisitadaFat::Consultar()
{
    std::unique_ptr<TKyZReadOnlyQuery> q;
    // q is declared outside so that the lambda can fill it under the wait dialog and the loop
    // below can still read it.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) { q = AbrirAlpsAFaturar(DM->Connection, Filtro()); });
    Currency total;
    {
        // The inner block ends the quiet period before the label and buttons are updated. No
        // cursor is restored, as the old rows are gone and First sets the position.
        const DisabledControls quieto(*cdsLista);
        cdsLista->EmptyDataSet();
        for (q->First(); !q->Eof(); q->Next()) {
            cdsLista->Append();
            cdsLista->FieldByName(consAlpFat::SSelecao).setAsBoolean(false);
            for (int i = 0; i < q->FieldCount(); ++i) {
                const Field& f = q->FieldAt(i);
                // The query gives these flags as numbers and the dataset holds booleans: 1 becomes
                // true, any other number false.
                if (f.FieldName() == QLatin1String("FaturadaPorAlp")
                    || f.FieldName() == QLatin1String("FaturadaPorBilhete"))
                    cdsLista->ForceValue(f.FieldName(), Variant(f.AsInteger() == 1));
                else
                    cdsLista->ForceValue(f.FieldName(), f.Value());
            }
            cdsLista->Post();
            total += q->FieldByName(QStringLiteral("Alp_Total")).AsCurrency();
        }
        cdsLista->First();
    }
    // Rows of 100.00 and 250.50 show 350.50; an empty list, or a total that is not positive, shows
    // a dash.
    lblTotal->setText(total > Currency()
                          ? QStringLiteral("Total em ALPs: R$ ") + FormatCurr(QStringLiteral("#,##0.00"), total)
                          : QStringLiteral("-"));
    // Called directly because the rows were loaded with the controls disabled, and an empty list
    // must also turn the button off.
    atualizarBotoes();
}

// Sets each row to the same mark, already invoiced ones included; whether they may be invoiced is
// left to VerificarAlpsMarcadas. The loop runs to the end of the list, hence the request to
// restore the cursor.
void TFConsAlpRequisitadaFat::Marcar(bool Todos)
{
    const DisabledControls quieto(*cdsLista, DisabledControls::RestoreCursor);
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        cdsLista->Edit();
        cdsLista->FieldByName(consAlpFat::SSelecao).setAsBoolean(Todos);
        cdsLista->Post();
    }
}

QList<TAlpMarcada> TFConsAlpRequisitadaFat::Marcadas() const
{
    // A mark just clicked may still be in an open edit. Posting it first makes it count and lets
    // the loop leave the row. This writes to the dataset even though the method is const.
    if (cdsLista->IsEditing())
        cdsLista->Post();
    QList<TAlpMarcada> r;
    const DisabledControls quieto(*cdsLista, DisabledControls::RestoreCursor);
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        if (!cdsLista->FieldByName(consAlpFat::SSelecao).AsBoolean())
            continue;
        const auto campo = [this](const char* nome) -> Field& { return cdsLista->FieldByName(QLatin1String(nome)); };
        r.push_back({campo("Id").AsInteger(), campo("Alp_Numero").AsString(), campo("Contrato_Id").AsInteger(),
                     campo("Contrato_Numero").AsString(), campo("FaturadaPorAlp").AsBoolean()});
    }
    return r;
}

void TFConsAlpRequisitadaFat::btnGerarFaturaClick()
{
    const QList<TAlpMarcada> marcadas = Marcadas();
    // Gets the whole marked records, not just the Ids, because contract and invoiced flag are part
    // of them. Its result is the single contract passed on: marks with Ids 7 and 9 go out as that
    // contract and the list 7, 9.
    const int contrato = VerificarAlpsMarcadas(marcadas);
    QList<int> alps;
    for (const TAlpMarcada& m : marcadas)
        alps << m.Alp_Id;
    cdsLista->First();
    GerarFaturaAlpTela(contrato, alps);
}

void TFConsAlpRequisitadaFat::btnFaturaClick()
{
    // Same condition as in atualizarBotoes, repeated because this public method can be called
    // without the button. A row invoiced only by ticket opens nothing here.
    if (cdsLista->IsEmpty() || !cdsLista->FieldByName(QStringLiteral("FaturadaPorAlp")).AsBoolean())
        return;
    AbrirAlpRequisitadaFaturamento(cdsLista->FieldByName(QStringLiteral("RequisitadaFatura_Id")).AsString());
}

void TFConsAlpRequisitadaFat::btnDetalhesClick()
{
    if (cdsLista->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    // With no implementation of the service, the lookup gives null and the click does nothing.
    if (const auto abrir = TServico<IAbrirAlp>::Implementacao(QStringLiteral("AbrirAlp")))
        abrir->AbrirAlp(cdsLista->FieldByName(QStringLiteral("Id")).AsString());
}

void TFConsAlpRequisitadaFat::atualizarBotoes()
{
    btnFatura->setEnabled(!cdsLista->IsEmpty() && cdsLista->FieldByName(QStringLiteral("FaturadaPorAlp")).AsBoolean());
}

TFConsAlpRequisitadaFat* AbrirConsAlpRequisitadaFat()
{
    auto* f = CreateForm<TFConsAlpRequisitadaFat>(nullptr);
    f->show();
    return f;
}
