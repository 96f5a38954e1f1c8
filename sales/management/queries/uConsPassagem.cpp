/*
 * Runs a two-page wizard for searching tickets: optional filters on the first page, the resulting
 * grid on the second. Filtro turns the edits into one structure, which ValidarParametros has
 * checked as a whole and CarregarPassagens then passes to the search. The query that comes back is
 * owned by FPassagem and feeds the grid directly until a later search with rows replaces it. Among
 * the edits the line has a special role, since filling it locks the travelling company and the
 * granting authority. Moving forward from the first page is what triggers the checks and the
 * search.
 */
#include "uConsPassagem.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyGridExport.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uLinhaAcoplados.h"
#include "uServicosViagem.h"

namespace consPassagemTela {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
// Shared by the checks of edtEmpresa_Codigo and edtEmpresaViajou_Codigo.
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");

} // namespace consPassagemTela

namespace cpt = consPassagemTela;
using namespace parametrosGestao;

TFConsPassagem::TFConsPassagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsPassagem"));
    setWindowTitle(QStringLiteral("Consultar passagens"));
    resize(860, 600);
    // The parameters page is built before the result page because AssistenteActivePageChanging
    // takes a higher page index as moving forward.
    MontarParametros();
    MontarResultado();
}

// Defaulted here because deleting the query needs the complete TKyZReadOnlyQuery, which the header
// only forward-declares.
TFConsPassagem::~TFConsPassagem() = default;

// Builds the filters and then links them. MontarPagina fills the member pointers through Into, so
// every LigarCodigo and handler below must follow it. The three combo boxes begin with an empty
// item, which lets the user go back to not filtering by them.
void TFConsPassagem::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    // Makes the row of a code edit with its width taken from the digits: 5 gives a width of 8, 4
    // gives 7. The last argument places the row beside the previous one. The two integer ids are
    // written out instead, as they set a data type and no StrZero.
    const auto codigo = [this](const char* nome, const char* rotulo, int strZero, TKyComboEdit** into,
                               bool ao = false) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = strZero + 3,
                            .Beside = ao,
                            .CharCase = ecUpperCase,
                            .StrZero = strZero,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", 5, &edtEmpresa_Codigo), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            {{.Name = "edtModelo_Codigo", .Caption = "Modelo", .Width = 12, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtModelo_Codigo},
             {.Name = "edtSerie_Codigo", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtSerie_Codigo},
             {.Name = "edtBilhete", .Caption = "Bilhete", .Width = 12, .Beside = true, .CharCase = ecUpperCase,
              .StrZero = 10, .Into = &edtBilhete},
             {.Kind = ckGroup, .Name = "grpDataVenda", .Caption = " Data da venda ", .Rows = LinhasPeriodo(
                 {.Name = "edtDataVendaInicial", .Into = &edtDataVendaInicial},
                 {.Name = "edtDataVendaFinal", .Into = &edtDataVendaFinal})},
             {.Kind = ckGroup, .Name = "grpDataViagem", .Caption = " Data da viagem ", .Beside = true,
              .Rows = LinhasPeriodo({.Name = "edtDataViagemInicial", .Into = &edtDataViagemInicial},
                                    {.Name = "edtDataViagemFinal", .Into = &edtDataViagemFinal})},
             {.Kind = ckGroup, .Name = "grpDataSaida", .Caption = " Data da saída ", .Beside = true,
              .Rows = LinhasPeriodo({.Name = "edtDataSaidaInicial", .Into = &edtDataSaidaInicial},
                                    {.Name = "edtDataSaidaFinal", .Into = &edtDataSaidaFinal})},
             {.Name = "edtPassageiro_NomeComecado", .Caption = "Nome começado com", .Width = 30,
              .CharCase = ecUpperCase, .Into = &edtPassageiro_NomeComecado},
             {.Name = "edtPassageiro_NomeContendo", .Caption = "Nome contendo", .Width = 30, .Beside = true,
              .CharCase = ecUpperCase, .Into = &edtPassageiro_NomeContendo}},
            LinhasCodigoNome(codigo("edtAgencia_Codigo", "Agência", 4, &edtAgencia_Codigo), "edtAgencia_Nome",
                             &edtAgencia_Nome),
            LinhasCodigoNome(codigo("edtLinha_Codigo", "Linha", 5, &edtLinha_Codigo, true), "edtLinha_Descricao",
                             &edtLinha_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido do horário", .Width = 10,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxSentido},
             {.Kind = ckComboEdit, .Name = "edtHoraSaida", .Caption = "Hora saída", .Width = 7, .Beside = true,
              .DataType = dtShortTime, .DisplayFormat = "hh:nn", .Into = &edtHoraSaida},
             {.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo de linha", .Width = 10, .Beside = true,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Into = &cbxLinha_Tipo},
             {.Kind = ckComboBox, .Name = "cbxViagem_Sentido", .Caption = "Sentido da viagem", .Width = 10,
              .Beside = true, .Items = {"", "Norte", "Sul"}, .Style = csDropDownList, .Into = &cbxViagem_Sentido}},
            LinhasCodigoNome(codigo("edtEmpresaViajou_Codigo", "Empresa que viajou", 5, &edtEmpresaViajou_Codigo),
                             "edtEmpresaViajou_Nome", &edtEmpresaViajou_Nome),
            LinhasCodigoNome({.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 6,
                              .Beside = true, .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                              .DataType = dtInteger, .Into = &edtTipoVeiculo_Id},
                             "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
            {{.Name = "edtPoltronaInicial", .Caption = "Poltrona inicial", .Width = 6, .Beside = true,
              .DataType = dtInteger, .Into = &edtPoltronaInicial},
             {.Name = "edtPoltronaFinal", .Caption = "Poltrona final", .Width = 6, .Beside = true,
              .DataType = dtInteger, .Into = &edtPoltronaFinal}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // Both company edits use the same kind of link, each with its own name edit, so they can hold
    // different companies in one search.
    LigarCodigo(edtEmpresaViajou_Codigo, {edtEmpresaViajou_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Agencia(false));
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // A line chosen or validated decides the company that travels and the granting authority.
    LimparAoEscolherLinha(edtLinha_Codigo, {edtEmpresaViajou_Codigo, edtEmpresaViajou_Nome, edtPoderConcedente_Id,
                                            edtPoderConcedente_Descricao});
    // Follows each change of the line, so the lock on the dependent edits also tracks a line set
    // by code, as edtHoraSaidaButtonClick does.
    KyConnect(edtLinha_Codigo, &TKyEdit::changed, this, [this] { edtLinha_CodigoChange(); });
    edtHoraSaida->OnButtonClick = [this](QObject*) { edtHoraSaidaButtonClick(); };
    edtHoraSaida->OnValidate = [this](QObject*) { edtHoraSaidaValidate(); };
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    // Receives the line's edit and not its text, which at this point is not yet the line the user
    // will search for.
    LigarCodigo(edtTipoVeiculo_Id, {edtTipoVeiculo_Descricao}, ligacaoCodigo::TipoVeiculoDaLinha(edtLinha_Codigo));
}

void TFConsPassagem::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // Starts without a data set because there is no query until the first search;
    // CarregarPassagens attaches one.
    dtsPassagem = new TKyDataSource(nullptr, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Resultado da consulta de passagens.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagem, .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes da passagem",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    navPassagemExportar = BotaoNavegador(navPassagem, {.Name = "navPassagemExportar",
                                                       .Caption = "Exportar resultado",
                                                       .Icon = QStyle::SP_DialogSaveButton,
                                                       .OnClick = [this] { navPassagemExportarClick(); }});
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    // The ticket detail follows the main menu's item (its right).
    navPassagemDetalhes->setVisible(ItemPrincipalVisivel("mniConsDetalhePassagem"));
    // Set once and not on data changes: an empty result is never attached to the grid, so the
    // permission alone decides.
    navPassagemDetalhes->setEnabled(ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

void TFConsPassagem::edtLinha_CodigoChange()
{
    // While a line is filled its company and granting authority are not typed.
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    // Applies the lock to both edits, or lifts it when the line is cleared. Only typing is
    // affected here; emptying their old values belongs to LimparAoEscolherLinha.
    for (TKyComboEdit* e : {edtEmpresaViajou_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        // ClickFocus takes the editor out of the Tab order yet still lets the mouse enter it,
        // while StrongFocus accepts both.
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
}

// Picks a departure in one of two ways: without a line through the TServicosViagem service, with
// one through the search limited to that line. Either returning false leaves all the edits as they
// were.
void TFConsPassagem::edtHoraSaidaButtonClick()
{
    THorario h;
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (linha.isEmpty()) {
        if (!TServico<TServicosViagem>::Obter().LocalizarHorario(h, QString()))
            return;
    } else if (!GetBusca().HorarioLinha(h, linha)) {
        return;
    }
    // Writes back the line of the chosen departure, which matters most when none was typed.
    // Validate follows setText so that the linked description is looked up for the new code too.
    if (!h.Linha.Codigo.isEmpty()) {
        edtLinha_Codigo->setText(h.Linha.Codigo);
        edtLinha_Codigo->Validate();
    }
    edtHoraSaida->setAsShortTime(h.HoraSaida);
    // The time was set by code, so it is marked as validated explicitly, as the line was validated
    // just above.
    edtHoraSaida->setValidated(true);
    SelecionarItem(cbxSentido, h.Sentido);
}

// Clearing the time also clears the direction, whereas a filled time leaves it alone.
// ValidarParametros validates the time before calling Filtro, so a direction dropped here is
// already absent from the filter it checks.
void TFConsPassagem::edtHoraSaidaValidate()
{
    if (edtHoraSaida->IsNull())
        cbxSentido->setItemIndex(-1);
}

// Only reads the edits and validates nothing, so pending input must be validated first. It is
// called twice per search, once for the checks and once for the query, and both calls have to see
// the same values.
TFiltroConsPassagem TFConsPassagem::Filtro() const
{
    TFiltroConsPassagem f;
    f.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    f.Modelo_Codigo = edtModelo_Codigo->Text().trimmed();
    f.Serie_Codigo = edtSerie_Codigo->Text().trimmed();
    f.Bilhete = edtBilhete->Text().trimmed();
    f.DataVendaInicial = Data(edtDataVendaInicial);
    f.DataVendaFinal = Data(edtDataVendaFinal);
    f.DataViagemInicial = Data(edtDataViagemInicial);
    f.DataViagemFinal = Data(edtDataViagemFinal);
    f.DataSaidaInicial = Data(edtDataSaidaInicial);
    f.DataSaidaFinal = Data(edtDataSaidaFinal);
    f.Passageiro_NomeComecado = edtPassageiro_NomeComecado->Text().trimmed();
    f.Passageiro_NomeContendo = edtPassageiro_NomeContendo->Text().trimmed();
    f.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    f.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // The combo boxes hand over their text, not their index, so the item captions are part of what
    // the search receives. Renaming "Ida" or "Volta" on the page would change the filter as well.
    f.Sentido = cbxSentido->Text();
    f.HoraSaida = Hora(edtHoraSaida);
    f.Linha_Tipo = cbxLinha_Tipo->Text();
    f.Viagem_Sentido = cbxViagem_Sentido->Text();
    f.EmpresaViajou_Codigo = edtEmpresaViajou_Codigo->Text().trimmed();
    // A blank id becomes 0, which means that a typed 0 cannot be told from a blank one.
    f.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    f.TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? 0 : edtTipoVeiculo_Id->AsInteger();
    // Seats are treated differently from the ids: a typed 0 is stored as 0, and a blank edit
    // leaves the member as TFiltroConsPassagem initializes it.
    if (!edtPoltronaInicial->IsNull())
        f.PoltronaInicial = edtPoltronaInicial->AsInteger();
    if (!edtPoltronaFinal->IsNull())
        f.PoltronaFinal = edtPoltronaFinal->AsInteger();
    return f;
}

// No filter is mandatory by itself, so ExigirPreenchido is not used here. Each code is validated
// and then checked against its description, one after the other, and the filter as a whole is
// judged last, once every edit it depends on has been validated.
void TFConsPassagem::ValidarParametros()
{
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, cpt::SEmpresaNaoCadastrada);
    for (TKyEdit* e : {edtModelo_Codigo, edtSerie_Codigo, edtBilhete})
        e->Validate();
    edtAgencia_Codigo->Validate();
    ExigirCadastrado(edtAgencia_Codigo, edtAgencia_Nome, QStringLiteral("Agência não cadastrada ou indisponível: %s"));
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    edtEmpresaViajou_Codigo->Validate();
    ExigirCadastrado(edtEmpresaViajou_Codigo, edtEmpresaViajou_Nome, cpt::SEmpresaNaoCadastrada);
    edtHoraSaida->Validate();
    edtPoderConcedente_Id->Validate();
    // Checked by hand because this id is an integer and its message takes %d. A blank id passes;
    // an id of 7 whose description stayed empty raises the message ending in 7.
    if (!edtPoderConcedente_Id->IsNull() && edtPoderConcedente_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtPoderConcedente_Id->Editor(),
                             QStringLiteral("Poder concedente não cadastrado ou indisponível: %d"),
                             {Variant(edtPoderConcedente_Id->AsInteger())});
    // Comes after the line's validation because this lookup is tied to the line's edit.
    edtTipoVeiculo_Id->Validate();
    if (!edtTipoVeiculo_Id->IsNull() && edtTipoVeiculo_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtTipoVeiculo_Id->Editor(),
                             QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"),
                             {Variant(edtTipoVeiculo_Id->AsInteger())});
    // Dates and seats have no description to check, but they must be validated before Filtro reads
    // them below.
    for (TKyEdit* e : {edtDataVendaInicial, edtDataVendaFinal, edtDataViagemInicial, edtDataViagemFinal,
                       edtDataSaidaInicial, edtDataSaidaFinal, edtPoltronaInicial, edtPoltronaFinal})
        e->Validate();
    // The cases that raise have no break and rely on the Raise calls throwing. A new case that can
    // return needs its own break, or it would run into the next one.
    switch (VerificarFiltroConsPassagem(Filtro())) {
    case TFaltaConsPassagem::PeriodoVendaInvalido:
        RaiseControlError(edtDataVendaInicial->Editor(), QStringLiteral("Período inválido."));
    case TFaltaConsPassagem::PeriodoViagemInvalido:
        RaiseControlError(edtDataViagemInicial->Editor(), QStringLiteral("Período inválido."));
    // Raised without a control, as the fault lies in the filters taken together and no single edit
    // can be singled out.
    case TFaltaConsPassagem::Insuficiente: RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
    case TFaltaConsPassagem::NomeContendoSemInicio:
        RaiseControlErrorFmt(edtPassageiro_NomeContendo->Editor(), QStringLiteral("Valor inválido no campo '%s'"),
                             {Variant(edtPassageiro_NomeComecado->LabelCaption())});
    case TFaltaConsPassagem::Nenhuma: break;
    }
}

// Opens the query into a local pointer and hands it to the form only if it has rows. An exception
// before that point destroys the new query and leaves FPassagem and the grid untouched.
void TFConsPassagem::CarregarPassagens()
{
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    // The wait window is opened without cancelling, so there is no cancelled outcome to handle,
    // unlike in the day-by-day load of TFConsPasHorario.
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { resultado = AbrirConsPassagem(DM->ConnectionLeitura, Filtro()); });
    // RaiseInfo leaves the method by an exception. That keeps the previous result, and no empty
    // query ever reaches the lines below.
    if (resultado->IsEmpty())
        RaiseInfo(cpt::SNenhumRegistro);
    // Attached again, the grid takes its columns from the result's fields.
    grdPassagem->setDataSource(nullptr);
    // The source must let go of the old query before the assignment below destroys it, hence the
    // raw pointer first and the move second.
    dtsPassagem->setDataSet(resultado.get());
    FPassagem = std::move(resultado);
    grdPassagem->setDataSource(dtsPassagem);
    FPassagem->First();
}

// Checks before the base class handles the change and searches after it, both only when leaving
// the parameters page forward. Going back to change a filter runs nothing and keeps the last
// result.
void TFConsPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    const bool avancando = Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina);
    // The checks run only on a visible form, but the search below runs either way. Code that
    // advances the wizard before showing it must therefore fill in a valid filter itself.
    if (avancando && daPagina == pagMestre && isVisible())
        ValidarParametros();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando && daPagina == pagMestre)
        CarregarPassagens();
}

void TFConsPassagem::navPassagemDetalhesClick()
{
    // The null test has to come first, since FPassagem is empty until a search succeeds. The
    // permission is tested again because this public method can be called without the button.
    if (!FPassagem || !FPassagem->Active() || FPassagem->IsEmpty() || !ItemPrincipalPermitido("mniConsDetalhePassagem"))
        return;
    const DataSet& d = *FPassagem;
    // These four fields must be present in the query's result under these names, as they identify
    // the ticket to open.
    AbrirDetalhePassagem(d.FieldByName("Empresa_Codigo").AsString(), d.FieldByName("Modelo_Codigo").AsString(),
                         d.FieldByName("Serie_Codigo").AsString(), d.FieldByName("Bilhete").AsString());
}

// Works from the grid and not from FPassagem, so it depends on CarregarPassagens having attached a
// result.
void TFConsPassagem::navPassagemExportarClick()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXls();
    opcoes.DefaultExt = QStringLiteral("xls");
    opcoes.Aguardar = true;
    KyExportarGrade(*grdPassagem, opcoes);
}

TFConsPassagem* ExibirConsPassagem()
{
    return ShowForm<TFConsPassagem>(nullptr);
}
