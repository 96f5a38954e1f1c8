/*
 * Drives a two-page wizard that lists requisitioned tickets by filter and puts the ticked ones
 * into a new requisition. The first page holds the filter; moving on from it runs the query and
 * copies the result into cdsPassagens, an in-memory dataset that adds a tick column to each
 * ticket. The navigator buttons of the second page tick or untick the whole copy or start the
 * generation. Generation needs a contract, although the listing runs without one, and ends by
 * emptying the copy and returning to the first page.
 */
#include "uGerarReqPas.h"

#include "Contratos.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uContratoDigitado.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

namespace gerarReqPas {

const QString SMarcado = QStringLiteral("Marcado");
const QString SConfirmaGeracao = QStringLiteral("Deseja confirmar a geração da nova requisição?");
const QString SConcluido = QStringLiteral("Operação concluída com sucesso.");
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");

} // namespace gerarReqPas

// Builds the in-memory dataset before the pages, because the grid page takes dtsPassagens as its
// source. The code links and navigator buttons come after the pages, since they use the control
// pointers that MontarPagina fills through Into.
TFGerarReqPas::TFGerarReqPas(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FGerarReqPas"));
    setWindowTitle(QStringLiteral("Gerar requisições para passagens requisitadas"));
    resize(900, 580);
    cdsPassagens = new TKyClientDataSet(this);
    cdsPassagens->setObjectName(QStringLiteral("cdsPassagens"));
    dtsPassagens = new TKyDataSource(cdsPassagens, this);
    dtsPassagens->setObjectName(QStringLiteral("dtsPassagens"));
    // Marcado is the one column without coSomenteLeitura, so the user can change the tick and
    // nothing else. Id stays hidden but must be present: Marcadas returns it. The column names
    // other than Marcado must match those of the query, as Listar copies them by name.
    cdsPassagens->Criar({{"Marcado", ftBoolean, 0, " X ", 2},
                         {"Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                         {"Empresa", ftString, 100, "Empresa", 12, coSomenteLeitura},
                         {"Modelo", ftString, 10, "Modelo", 10, coSomenteLeitura},
                         {"Serie", ftString, 5, "Série", 5, coSomenteLeitura},
                         {"Bilhete", ftString, 10, "Bilhete", 11, coSomenteLeitura},
                         {"Itinerario", ftString, 210, "Itinerário", 30, coSomenteLeitura},
                         {"Tarifa", ftCurrency, 0, "Tarifa", 8, coSomenteLeitura},
                         {"Seguro", ftCurrency, 0, "Seguro", 8, coSomenteLeitura},
                         {"Adicionais", ftCurrency, 0, "Adicionais", 8, coSomenteLeitura},
                         {"TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 8, coSomenteLeitura},
                         {"Desconto", ftCurrency, 0, "Desconto", 8, coSomenteLeitura},
                         {"Acrescimo", ftCurrency, 0, "Acréscimo", 8, coSomenteLeitura},
                         {"Total", ftCurrency, 0, "Total", 8, coSomenteLeitura},
                         {"DataVenda", ftDate, 0, "Data venda", 10, coSomenteLeitura},
                         {"Situacao", ftString, 20, "Situação", 10, coSomenteLeitura}});
    // The money columns share one format with thousands grouping and two fixed decimals, so a zero
    // still shows its decimals.
    for (const char* campo : {"Tarifa", "Seguro", "Adicionais", "TaxaEmbarque", "Desconto", "Acrescimo", "Total"})
        cdsPassagens->FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta. Parâmetros não informados serão ignorados.", .Rows = {
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "Contrato", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Número", .Width = 10,
                 .DataType = dtInteger, .Into = &edtContrato_Numero},
                LinhaLeitura({.Name = "edtContrato_Id", .Caption = "Identificação", .Width = 8, .Beside = true,
                    .Into = &edtContrato_Id}),
                LinhaLeitura({.Name = "edtCliente_Id", .Caption = "Cliente", .Width = 8, .Into = &edtCliente_Id}),
                LinhaLeitura({.Name = "edtCliente_Nome", .Beside = true, .Into = &edtCliente_Nome}),
                LinhaLeitura({.Name = "edtEmpresaContrato_Codigo", .Caption = "Empresa", .Width = 8,
                    .Into = &edtEmpresaContrato_Codigo}),
                LinhaLeitura({.Name = "edtEmpresaContrato_Nome", .Beside = true, .Into = &edtEmpresaContrato_Nome}),
            }},
            {.Kind = ckGroup, .Name = "grpPassagem", .Caption = "Passagem", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .CharCase = ecUpperCase,
                 .StrZero = 5, .MaxLength = 5,
                 .Into = &edtEmpresa_Codigo},
                LinhaLeitura({.Name = "edtEmpresa_Nome", .Beside = true, .Into = &edtEmpresa_Nome}),
                {.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .MaxLength = 10,
                 .Into = &edtModelo},
                {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
                 .MaxLength = 5, .Into = &edtSerie},
                {.Name = "edtBilheteInicial", .Caption = "Bilhete inicial", .Width = 12, .Beside = true,
                 .CharCase = ecUpperCase, .StrZero = 10, .MaxLength = 10, .Into = &edtBilheteInicial},
                {.Name = "edtBilheteFinal", .Caption = "Bilhete final", .Width = 12, .Beside = true,
                 .CharCase = ecUpperCase, .StrZero = 10, .MaxLength = 10, .Into = &edtBilheteFinal},
            }},
        }});
    // Filled by MontarPagina through Into; it is needed only here, to hang the custom buttons on
    // the navigator.
    TKywwDBNavigator* nav = nullptr;
    // The page shows just Back and Cancel among the wizard buttons: the work is finished by the
    // navigator's own generate button, not by a wizard step.
    pagPassagens = MontarPagina(this, {.Name = "pagPassagens", .Title = "Passagens",
        .Subtitle = "Exibe as passagens requisitadas conforme os parâmetros informados anteriormente.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagens,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagens", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdPassagens", .Into = &grdPassagens},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // The list of edits and Campos run in parallel, six each: Numero goes to edtContrato_Numero,
    // Id to edtContrato_Id, Cliente_Id to edtCliente_Id and so on. Change both together, because
    // Filtro and the generation read the contract from edtContrato_Id and not from the typed
    // number.
    LigarCodigo(edtContrato_Numero,
                {edtContrato_Numero, edtContrato_Id, edtCliente_Id, edtCliente_Nome, edtEmpresaContrato_Codigo,
                 edtEmpresaContrato_Nome},
                LigacaoContratoDigitado(
                    {.Tipos = {STipoTerceiros, STipoPassagemRequisitada},
                     .Campos = {"Numero", "Id", "Cliente_Id", "Cliente_Nome", "Empresa_Codigo", "Empresa_NomeUsual"},
                     .Buscar = []() -> std::optional<int> {
                         TContrato c;
                         // A cancelled search yields no id, which is kept distinct from any
                         // contract number. The search itself offers approved contracts of the
                         // requisitioned-ticket type.
                         if (!GetBusca().Contrato(c, STipoPassagemRequisitada, SContratoAprovado))
                             return std::nullopt;
                         return c.Id;
                     }}));
    nav->AddButton(QStringLiteral("navTodos"), QStringLiteral("Todos"))->OnClick = [this](QObject*) {
        MarcarTodos(true);
    };
    nav->AddButton(QStringLiteral("navNenhum"), QStringLiteral("Nenhum"))->OnClick = [this](QObject*) {
        MarcarTodos(false);
    };
    nav->AddButton(QStringLiteral("navAtualizar"), QStringLiteral("Atualizar"))->OnClick = [](QObject*) {};
    nav->AddButton(QStringLiteral("navGerarRequisicao"), QStringLiteral("Gerar requisição"))->OnClick =
        [this](QObject*) { btnGerarRequisicaoClick(); };
    // Registers Marcado as a boolean column of the grid, added to those already set.
    grdPassagens->setBooleanFields(grdPassagens->BooleanFields() << gerarReqPas::SMarcado);
    // Rows come from Listar alone, so the grid may neither add nor remove them; ticking remains
    // possible.
    grdPassagens->setExOptions(grdPassagens->ExOptions() >> dgAllowInsert >> dgAllowDelete);
}

TFGerarReqPas::~TFGerarReqPas() = default;

// Gathers the first page into the filter for ListarPassagensGeracao. The texts are passed as
// typed, blank ones included.
TFiltroGeracao TFGerarReqPas::Filtro() const
{
    TFiltroGeracao f;
    // A blank contract becomes 0 without converting empty text to a number;
    // btnGerarRequisicaoClick uses the same convention and refuses 0.
    f.Contrato_Id = edtContrato_Id->Text().trimmed().isEmpty() ? 0 : edtContrato_Id->AsInteger();
    f.Empresa = edtEmpresa_Codigo->Text();
    f.Modelo = edtModelo->Text();
    f.Serie = edtSerie->Text();
    f.BilheteInicial = edtBilheteInicial->Text();
    f.BilheteFinal = edtBilheteFinal->Text();
    return f;
}

// Runs the query only on the step from the parameters to the tickets. Going back does not list
// again, which also covers the jump to pagMestre after a generation.
void TFGerarReqPas::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Worked out before the base call, which receives ToPage by reference and could alter it.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagPassagens;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Listar();
}

// Replaces the rows of cdsPassagens with a fresh query result, so earlier ticks are lost on each
// new listing.
void TFGerarReqPas::Listar()
{
    // The query is complete and known to have rows before the old copy is emptied; when nothing is
    // found the exception leaves that copy as it was.
    const auto lista = ListarPassagensGeracao(DM->Connection, Filtro());
    if (lista->IsEmpty())
        RaiseInfo(SMsgNenhumRegistro);
    // Holds the bound controls still until the method ends, on an exception too, so the grid does
    // not repaint for each appended row.
    const DisabledControls quieto(*cdsPassagens);
    cdsPassagens->EmptyDataSet();
    // Marcado is missing from this list because the query does not supply it; a column added to
    // Criar must be added here as well to be filled.
    static const char* const campos[] = {"Id",         "Empresa",   "Modelo", "Serie",      "Bilhete",
                                         "Itinerario", "Tarifa",    "Seguro", "Adicionais", "TaxaEmbarque",
                                         "Desconto",   "Acrescimo", "Total",  "DataVenda",  "Situacao"};
    for (lista->First(); !lista->Eof(); lista->Next()) {
        cdsPassagens->Append();
        // Each row starts with an explicit false, so a listing never begins with tickets chosen.
        cdsPassagens->FieldByName(gerarReqPas::SMarcado).setAsBoolean(false);
        // ForceValue is used because these columns are declared read-only for the user.
        for (const char* campo : campos)
            cdsPassagens->ForceValue(QLatin1String(campo), lista->FieldByName(QLatin1String(campo)).Value());
        cdsPassagens->Post();
    }
    cdsPassagens->First();
}

// Serves both navigator buttons: true ticks the whole list, false clears it.
void TFGerarReqPas::MarcarTodos(bool Marcar)
{
    if (!cdsPassagens->Active())
        return;
    // Settles an edit still open in the grid before the loop moves the cursor.
    cdsPassagens->CheckBrowseMode();
    // RestoreCursor brings the user back to the row they were on; Listar does without it because
    // it replaces the rows and goes to the first.
    const DisabledControls quieto(*cdsPassagens, DisabledControls::RestoreCursor);
    for (cdsPassagens->First(); !cdsPassagens->Eof(); cdsPassagens->Next()) {
        cdsPassagens->Edit();
        cdsPassagens->FieldByName(gerarReqPas::SMarcado).setAsBoolean(Marcar);
        cdsPassagens->Post();
    }
}

// Walks the copy and returns the Ids of the ticked rows in list order. With Ids 10, 11 and 12
// ticked true, null and true, the result is 10 and 12. A closed or empty dataset gives an empty
// list.
QList<int> TFGerarReqPas::Marcadas() const
{
    QList<int> ids;
    if (!cdsPassagens->Active())
        return ids;
    // A tick the user has just made may still be in an unposted edit; this settles it so that it
    // counts.
    cdsPassagens->CheckBrowseMode();
    const DisabledControls quieto(*cdsPassagens, DisabledControls::RestoreCursor);
    // The field follows the cursor, so one lookup before the loop is enough to read the tick of
    // each row.
    const Field& marcado = cdsPassagens->FieldByName(gerarReqPas::SMarcado);
    for (cdsPassagens->First(); !cdsPassagens->Eof(); cdsPassagens->Next())
        if (!marcado.IsNull() && marcado.AsBoolean())
            ids << cdsPassagens->FieldByName(QStringLiteral("Id")).AsInteger();
    return ids;
}

// Checks the contract, collects the ticks, asks for confirmation and only then writes.
void TFGerarReqPas::btnGerarRequisicaoClick()
{
    const int contrato = edtContrato_Id->Text().trimmed().isEmpty() ? 0 : edtContrato_Id->AsInteger();
    // The listing accepts a blank contract, but a requisition has to belong to one, so it is
    // demanded here.
    if (contrato <= 0)
        RaiseControlErrorFmt(edtContrato_Numero, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {edtContrato_Numero->LabelCaption()});
    // Collected before the question, which fixes the choice the user is confirming.
    const QList<int> marcadas = Marcadas();
    // No is the default button, so a stray Enter does not generate anything.
    if (MessageDlgDef(gerarReqPas::SConfirmaGeracao, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    GerarRequisicao(DM->Connection, contrato, GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")),
                    marcadas);
    // Reached only if GerarRequisicao did not throw; after a failure the list and its ticks are
    // still there for another try.
    InfoMsg(gerarReqPas::SConcluido);
    // Emptied so that the tickets just used cannot be submitted again from this list; the next
    // advance queries afresh.
    cdsPassagens->EmptyDataSet();
    Assistente->setActivePage(pagMestre);
}

TFGerarReqPas* ExibirGerarReqPas()
{
    return ShowForm<TFGerarReqPas>(nullptr);
}
