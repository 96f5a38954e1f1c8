/*
 * Builds the wizard that looks up one ticket by company, model, series and number and shows its
 * detail page by page. The constructor creates the data sources, then the parameters page and the
 * result pages bound to them. Leaving the parameters page is what drives the work: the keys are
 * validated, the consultation object runs its queries, and the sources are pointed at the
 * resulting datasets. Moving between result pages reuses that same look-up. Callers that already
 * hold the four keys go through the opening function, which fills the edits and advances the
 * wizard in their place.
 */
#include "uConsDetalhePassagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "AcoesDetalhe.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace consDetalhePassagem {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
const QString STitulo = QStringLiteral("Consultar detalhes da passagem");

// A read-only edit of the ticket's field.
TKyLayoutRow campo(const char* Nome, const char* Campo, const char* Rotulo, int Largura, bool Ao = false)
{
    // Ao becomes Beside, so passing true continues the row of the previous edit and the default
    // starts a new one. No Source is given here: these edits read from the Source of the page they
    // are placed on.
    return {.Name = Nome, .Field = Campo, .Caption = Rotulo, .Width = Largura, .Beside = Ao, .ReadOnly = true};
}

} // namespace consDetalhePassagem

namespace cdp = consDetalhePassagem;

TFConsDetalhePassagem::TFConsDetalhePassagem(QWidget* AOwner)
    : TFBaseAssMap(AOwner),
      FConsulta(std::make_unique<detalhePassagem::TConsultaDetalhePassagem>(DM->ConnectionLeitura, DM->Connection))
{
    setObjectName(QStringLiteral("FConsDetalhePassagem"));
    setWindowTitle(cdp::STitulo);
    resize(820, 560);
    // The sources must exist before the pages are built, because MontarPaginas passes these
    // pointers by value into the page descriptions; built later, the pages would have received
    // pointers not yet set. Each pair holds the address of the member, so the loop can assign it.
    // AutoEdit is off because the screen only displays the ticket.
    for (auto [fonte, nome] :
         {std::pair{&dtsPassagem, "dtsPassagem"}, std::pair{&dtsDevolucao, "dtsDevolucao"},
          std::pair{&dtsDesconto, "dtsDesconto"}, std::pair{&dtsBPe, "dtsBPe"}, std::pair{&dtsNFSe, "dtsNFSe"},
          std::pair{&dtsPagamento, "dtsPagamento"}, std::pair{&dtsSeguroViagem, "dtsSeguroViagem"},
          std::pair{&dtsVinculos, "dtsVinculos"}, std::pair{&dtsTiposVinculos, "dtsTiposVinculos"}}) {
        *fonte = new TKyDataSource(nullptr, this);
        (*fonte)->setObjectName(QLatin1String(nome));
        (*fonte)->setAutoEdit(false);
    }
    // The list of linked tickets exists from the construction of FConsulta, so it is bound once
    // here. The other datasets do not exist before the first look-up and are bound by LigarFontes.
    dtsVinculos->setDataSet(&FConsulta->cdsVinculos());
    MontarParametros();
    MontarPaginas();
    // The route map moves between the pages of one look-up; a new one starts on the parameters page.
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
}

// The four edits of this page are the ticket's key, read back by ValidarParametros and
// ConsultarPassagem. The company name is not part of the key: it is filled from the code, and
// ValidarParametros uses it as proof that the code was found.
void TFConsDetalhePassagem::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .VisibleButtons = {K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Next, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa",
                              .CharCase = ecUpperCase, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo_Codigo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase,
              .Into = &edtModelo_Codigo},
             {.Name = "edtSerie_Codigo", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtSerie_Codigo},
             {.Name = "edtBilhete", .Caption = "Número do bilhete", .Width = 12, .Beside = true,
              .CharCase = ecUpperCase, .Into = &edtBilhete}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = R"(
                    SELECT Pessoa.Nome
                      FROM PessoaEmpresa
                      JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
                     WHERE PessoaEmpresa.Codigo = :Codigo)",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // When the search gives no company, the empty result tells the caller that
                     // nothing was chosen. Otherwise the code goes back with a list of names that
                     // matches, in order, the list of edits given to LigarCodigo, here just
                     // edtEmpresa_Nome; the query above likewise selects a single column.
                     TEmpresa e;
                     if (!GetBusca().Empresa(e, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{e.Codigo, {e.Nome}};
                 },
                 .Conexao = &DM->Connection});
}

// Describes the result pages. A row is filled from the page's Source unless it names its own, and
// the few rows without a Field are given their text by ConsultarPassagem. Nothing is queried here,
// so the pages stay empty until a look-up binds the sources.
void TFConsDetalhePassagem::MontarPaginas()
{
    using K = TKyJvWizardButtonKind;
    // Button sets for the middle pages and for the last one. The last set has no Next, which is
    // why AssistenteActivePageChanged has to choose another button to focus there.
    const WizardButtons meio = {K::Back, K::Next, K::Finish, K::Cancel};
    const WizardButtons fim = {K::Back, K::Finish, K::Cancel};
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagem", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsPassagem, .Rows = {
            {.Kind = ckGroup, .Name = "grpIdentificacao", .Caption = " Identificação ", .Rows = {
                cdp::campo("edtEmpresa", "Empresa", "Empresa", 30),
                cdp::campo("edtAgencia", "Agencia", "Agência", 38, true),
                cdp::campo("edtModelo", "Modelo", "Modelo", 10),
                cdp::campo("edtSerie", "Serie", "Série", 6, true),
                cdp::campo("edtNumeroBilhete", "Bilhete", "Bilhete", 11, true),
                cdp::campo("edtDataVenda", "DataVenda", "Data da venda", 10, true),
                cdp::campo("edtDataDigitacao", "DataDigitacao", "Data digitação", 10, true),
                cdp::campo("edtSituacaoBilhete", "SituacaoBilhete", "Situação", 12),
                cdp::campo("edtHoraGravacao", "HoraGravacao", "Hora gravação", 8, true),
                {.Kind = ckComboEdit, .Name = "edtTipoBilhete", .Field = "TipoBilhete", .Caption = "Tipo", .Width = 30,
                 .OnButtonClick = [this](QObject*) { edtTipoBilheteButtonClick(); }, .Beside = true, .ReadOnly = true},
            }},
            {.Kind = ckGroup, .Name = "grpItinerario", .Caption = " Itinerário ", .Rows = {
                cdp::campo("edtOrigem", "Origem", "Origem", 38),
                cdp::campo("edtDestino", "Destino", "Destino", 38, true),
                cdp::campo("edtEmbarque", "Embarque", "Embarque", 38),
                cdp::campo("edtDesembarque", "Desembarque", "Desembarque", 38, true),
            }},
            {.Kind = ckGroup, .Name = "grpFinanceiro", .Caption = " Financeiro ", .Rows = {
                cdp::campo("edtTarifa", "Tarifa", "Tarifa", 10),
                cdp::campo("edtTaxaEmbarque", "TaxaEmbarque", "Taxa emb.", 10, true),
                cdp::campo("edtSeguro", "Seguro", "Seguro", 10, true),
                cdp::campo("edtBalsa", "Balsa", "Balsa", 10, true),
                cdp::campo("edtPedagio", "Pedagio", "Pedágio", 10, true),
                cdp::campo("edtIntermediacaoValor", "IntermediacaoValor", "Intermediação", 10),
                cdp::campo("edtTaxaServicoValor", "TaxaServicoValor", "Taxa serviço", 10, true),
                cdp::campo("edtId", "Id", "Identificação ( Id )", 12, true),
                cdp::campo("edtDataCaixa", "DataCaixa", "Data caixa", 10, true),
                cdp::campo("edtTotal", "Total", "Total", 10, true),
            }},
        }});
    // Shows more of the same ticket row as the previous page, except the refund number, which
    // overrides the page's source with dtsDevolucao. edtAcerto has no Field because its value is
    // either the settlement code or the card settlement's id, a choice made by FConsulta->Acerto()
    // and written in as text.
    pagAdicional = MontarPagina(this, {.Name = "pagAdicional", .Title = "Adicionais", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsPassagem, .Rows = {
            {.Kind = ckGroup, .Name = "grpOperador", .Caption = " Operador ", .Rows = {
                cdp::campo("edtOperadorEmissao", "OperadorEmissao", "Emissão", 30),
                cdp::campo("edtOperadorConfirmacao", "OperadorConfirmacao", "Confirmação", 30, true),
                cdp::campo("edtOperadorDigitacao", "OperadorDigitacao", "Digitação", 30),
                cdp::campo("edtOperadorReserva", "OperadorReserva", "Reserva", 30, true),
            }},
            {.Kind = ckGroup, .Name = "grpLinhaHorario", .Caption = " Linha e horário ", .Rows = {
                cdp::campo("edtLinha", "Linha", "Linha", 45),
                cdp::campo("edtDataSaida", "DataSaida", "Data saída", 10, true),
                cdp::campo("edtHoraSaida", "HoraSaida", "Hora saída", 8, true),
                cdp::campo("edtSentido", "Sentido", "Sentido", 8),
                cdp::campo("edtDataViagem", "DataViagem", "Data viagem", 10, true),
                cdp::campo("edtHoraViagem", "HoraViagem", "Hora viagem", 8, true),
                cdp::campo("edtTipoLinha", "TipoLinha", "Tipo linha", 10, true),
                cdp::campo("edtClassificacaoLinha", "ClassificacaoLinha", "Class. linha", 10, true),
                cdp::campo("edtPoltrona", "Poltrona", "Poltrona", 4, true),
                cdp::campo("edtCategoria", "Categoria", "Categoria", 6, true),
            }},
            {.Kind = ckGroup, .Name = "grpALP", .Caption = " ALP ", .Rows = {
                cdp::campo("edtALP_Numero", "ALP_Numero", "Número", 10),
            }},
            {.Kind = ckGroup, .Name = "grpDevolucao", .Caption = " Devolução ", .Beside = true, .Rows = {
                {.Name = "edtDevolucao_Id", .Field = "DevolucaoPassagem_Numero", .Caption = "Número", .Width = 10,
                 .ReadOnly = true, .Source = dtsDevolucao},
            }},
            {.Kind = ckGroup, .Name = "grpRequisicao", .Caption = " Requisição ", .Beside = true, .Rows = {
                {.Kind = ckComboEdit, .Name = "edtRequisicao_Id", .Field = "Requisicao_Id", .Caption = "Número",
                 .Width = 10, .OnButtonClick = [this](QObject*) { edtRequisicao_IdButtonClick(); }, .ReadOnly = true,
                 .Into = &edtRequisicao_Id},
            }},
            {.Kind = ckGroup, .Name = "grpVenda", .Caption = " Venda ", .Beside = true, .Rows = {
                {.Kind = ckComboEdit, .Name = "edtVenda_Id", .Field = "Venda_Id", .Caption = "Venda", .Width = 10,
                 .OnButtonClick = [this](QObject*) { edtVenda_IdButtonClick(); }, .ReadOnly = true,
                 .Into = &edtVenda_Id},
                {.Kind = ckComboEdit, .Name = "edtAcerto", .Caption = "Acerto", .Width = 14,
                 .OnButtonClick = [this](QObject*) { edtAcertoButtonClick(); }, .Beside = true, .ReadOnly = true,
                 .Into = &edtAcerto},
            }},
        }});
    // Holds the passenger's personal data. The pointer is kept because
    // AssistenteActivePageChanging compares against it to log each visit to this page.
    pagPassageiro = MontarPagina(this, {.Name = "pagPassageiro", .Title = "Passageiro", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsPassagem, .Rows = {
            cdp::campo("edtPassageiro_Nome", "Passageiro_Nome", "Nome", 50),
            cdp::campo("edtPassageiro_Telefone", "Passageiro_Telefone", "Telefone", 20),
        }});
    pagDesconto = MontarPagina(this, {.Name = "pagDesconto", .Title = "Descontos", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsDesconto, .Rows = {
            {.Kind = ckNavigator, .Name = "navDesconto", .Buttons = {nbsCustom}, .Into = &navDesconto},
            {.Kind = ckGrid, .Name = "grdDesconto", .Into = &grdDesconto},
        }});
    pagFormasDePagamento = MontarPagina(this, {.Name = "pagFormasDePagamento", .Title = "Pagamento",
        .VisibleButtons = meio, .EnabledButtons = meio, .Source = dtsPagamento, .Rows = {
            {.Kind = ckNavigator, .Name = "navPagamento", .Buttons = {nbsCustom}, .Into = &navPagamento},
            {.Kind = ckGrid, .Name = "grdPagamento", .Into = &grdPagamento},
        }});
    pagBPe = MontarPagina(this, {.Name = "pagBPe", .Title = "BPe", .VisibleButtons = meio, .EnabledButtons = meio,
        .Source = dtsBPe, .Rows = {
            {.Name = "edtBPeProtocolo", .Field = "Protocolo", .Caption = "Protocolo", .Width = 20, .ReadOnly = true},
            {.Kind = ckComboEdit, .Name = "edtBPeChaveAcesso", .Field = "ChaveAcesso", .Caption = "Chave de acesso",
             .Width = 50, .OnButtonClick = [this](QObject*) { edtBPeChaveAcessoButtonClick(); }, .ReadOnly = true},
        }});
    pagNFSe = MontarPagina(this, {.Name = "pagNFSe", .Title = "NFSe", .VisibleButtons = meio, .EnabledButtons = meio,
        .Source = dtsNFSe, .Rows = {
            {.Kind = ckNavigator, .Name = "navNFSe", .Buttons = {nbsCustom}, .Into = &navNFSe},
            {.Kind = ckGrid, .Name = "grdNFSe", .Into = &grdNFSe},
        }});
    pagSeguroViagem = MontarPagina(this, {.Name = "pagSeguroViagem", .Title = "Seguro viagem", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsSeguroViagem, .Rows = {
            {.Kind = ckGrid, .Name = "grdSeguroViagem", .Into = &grdSeguroViagem},
        }});
    // Two grids with different sources: the upper one lists the linked tickets, the lower one the
    // link rows of a single ticket. The lower grid is reloaded by grdVinculosCellClick when a row
    // of the upper one is clicked.
    pagVinculo = MontarPagina(this, {.Name = "pagVinculo", .Title = "Vínculos", .VisibleButtons = meio,
        .EnabledButtons = meio, .Source = dtsVinculos, .Rows = {
            {.Kind = ckNavigator, .Name = "navVinculo", .Buttons = {nbsCustom}, .Into = &navVinculo},
            {.Kind = ckGrid, .Name = "grdVinculos", .Into = &grdVinculos},
            {.Kind = ckGroup, .Name = "pnlTiposVinculos", .Caption = "Tipos de vínculos", .Rows = {
                {.Kind = ckGrid, .Name = "grdTiposVinculos", .Lines = 6, .Source = dtsTiposVinculos,
                 .Into = &grdTiposVinculos},
            }},
        }});
    // The memo has no Field, since the history is text assembled by the consultation rather than a
    // column. The page's source is there for the Id edit below it.
    pagHistorico = MontarPagina(this, {.Name = "pagHistorico", .Title = "Histórico", .VisibleButtons = fim,
        .EnabledButtons = fim, .Source = dtsPassagem, .Rows = {
            {.Kind = ckMemo, .Name = "mmoHistorico", .ReadOnly = true, .Into = &mmoHistorico},
            {.Kind = ckComboEdit, .Name = "edtHistorico_Id", .Field = "Id", .Caption = "Identificação ( Id )",
             .Width = 12, .OnButtonClick = [this](QObject*) { edtVenda_IdButtonClick(); }, .ReadOnly = true,
             .Into = &edtHistorico_Id},
        }});
    // clang-format on
    mmoHistorico->Memo()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Together with the fixed-width font, this keeps the layout of the history text. A label of 4
    // letters gets 11 dots to reach 15 characters, so every colon falls in column 16, and the
    // 65-dash rule between texts stays on one line instead of being folded in a narrow window.
    mmoHistorico->setWordWrap(false);
    for (TKyDBGrid* g : {grdDesconto, grdPagamento, grdNFSe, grdSeguroViagem, grdVinculos, grdTiposVinculos})
        g->setReadOnly(true);
    CriarBotoes();
    // This signal comes from a mouse click, so moving through the list with the keyboard does not
    // by itself reload the link types.
    FEventos.Conectar(grdVinculos, &QAbstractItemView::clicked, this,
                      [this](const QModelIndex&) { grdVinculosCellClick(); });
    // Filled by each look-up.
    for (WizardPage* p : {pagBPe, pagNFSe, pagSeguroViagem})
        p->setPageEnabled(false);
}

// Escape closes the window from whichever page is showing; other keys go on to the base form.
void TFConsDetalhePassagem::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The mask drops the keypad flag before testing, so Escape counts as plain with or without it.
    // Shift+Escape leaves the Shift bit set, fails the test and reaches the base form. Key is a
    // reference, and zeroing it marks the key as used.
    if (Key == Qt::Key_Escape && !(Shift & ~Qt::KeypadModifier)) {
        Key = 0;
        close();
        return;
    }
    TFBaseAssMap::FormKeyDown(Key, Shift);
}

// Checks the edits in screen order and raises at the first failure, with the editor at fault
// attached to the error. Returning normally means all four keys have text and the company was
// found.
void TFConsDetalhePassagem::ValidarParametros()
{
    // Validate runs before the text is read, so what is tested is the text as validation leaves
    // it. A value made only of spaces counts as blank.
    const auto validar = [](TKyEdit* e) {
        e->Validate();
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), cdp::SCampoEmBranco, {e->LabelCaption()});
    };
    validar(edtEmpresa_Codigo);
    // At this point the code is known to be filled in, so an empty name means the code matched no
    // company. The message quotes the trimmed code.
    if (edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo->Editor(), cdp::SEmpresaNaoCadastrada,
                             {edtEmpresa_Codigo->Text().trimmed()});
    validar(edtModelo_Codigo);
    validar(edtSerie_Codigo);
    validar(edtBilhete);
}

void TFConsDetalhePassagem::ConsultarPassagem()
{
    // The texts go in as typed, since the consultation pads them itself. If no ticket has these
    // keys it raises, and none of the lines below run: the sources, the memo and the page states
    // keep what the previous look-up left.
    FConsulta->Consultar({.Codigo = edtEmpresa_Codigo->Text(),
                          .Modelo = edtModelo_Codigo->Text(),
                          .Serie = edtSerie_Codigo->Text(),
                          .Bilhete = edtBilhete->Text()});
    // Has to follow Consultar, which is what provides the datasets being bound.
    LigarFontes();
    edtAcerto->setText(FConsulta->Acerto());
    mmoHistorico->setText(FConsulta->Historico());
    // Set from the result in both directions, not just switched on: after a ticket with a BP-e,
    // looking up one without it disables the page again. The same holds for the two pages below.
    pagBPe->setPageEnabled(FConsulta->TemBPe());
    pagNFSe->setPageEnabled(FConsulta->TemNFSe());
    pagSeguroViagem->setPageEnabled(FConsulta->TemSeguroViagem());
    DecidirBotoes();
}

// Points each source at the dataset of the current look-up. dtsVinculos is left out because its
// dataset never changes and was bound in the constructor.
void TFConsDetalhePassagem::LigarFontes()
{
    detalhePassagem::TConsultaDetalhePassagem& c = *FConsulta;
    dtsPassagem->setDataSet(c.QPassagem());
    dtsDevolucao->setDataSet(c.QDevolucao());
    dtsDesconto->setDataSet(c.QDesconto());
    dtsBPe->setDataSet(c.QBPe());
    dtsNFSe->setDataSet(c.QNFSe());
    dtsPagamento->setDataSet(c.QPagamento());
    dtsSeguroViagem->setDataSet(c.QSeguroViagem());
    dtsTiposVinculos->setDataSet(c.QTiposVinculos());
}

void TFConsDetalhePassagem::grdVinculosCellClick()
{
    // A click can come before any look-up has opened the list, or while it has no rows; there is
    // then no current row to read an id from.
    const DataSet& v = FConsulta->cdsVinculos();
    if (!v.Active() || v.IsEmpty())
        return;
    // The id comes from the list's current row, which may be any ticket of the walk, not just the
    // one looked up.
    FConsulta->ConsultarTiposVinculos(v.FieldByName("Passagem_Id").AsInteger());
    dtsTiposVinculos->setDataSet(FConsulta->QTiposVinculos());
}

void TFConsDetalhePassagem::pagFormasDePagamentoPage()
{
    // Before the first look-up there is no ticket query, and the subtitle simply ends without a
    // sale number.
    const QString venda =
        FConsulta->QPassagem() ? FConsulta->QPassagem()->FieldByName("Venda_Id").AsString() : QString();
    pagFormasDePagamento->setSubtitle(QStringLiteral("Formas de pagamento aplicado à venda N° ") + venda);
}

// The look-up is tied to leaving the parameters page, whichever page is the target, so a jump past
// the next page still finds its data loaded. Going back to the parameters and forward again
// repeats the queries, while moves among the result pages do not.
void TFConsDetalhePassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base handler receives ToPage by reference and may change or clear it, so the tests below
    // look at the target only after that call, and check it for null.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage && ToPage != pagMestre) {
        ValidarParametros();
        ConsultarPassagem();
    }
    // Each move to the passenger page is logged, as personal data is about to be shown. This
    // stands after the look-up, so a validation error or a ticket not found raises first and
    // leaves no log entry.
    if (ToPage == pagPassageiro)
        DM->LogSistemaLGPD(0, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o relatório"),
                           windowTitle() + QStringLiteral(" / ") + pagPassageiro->title());
}

// Runs once the new page is active: refreshes the payment subtitle for the current sale and then
// places the focus.
void TFConsDetalhePassagem::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    WizardPage* ativa = Assistente->activePage();
    if (ativa == pagFormasDePagamento)
        pagFormasDePagamentoPage();
    // The parameters page is left alone, so no wizard button takes the focus there from the edits
    // to be typed in.
    if (ativa == pagMestre)
        return;
    // With Next focused, the pages can be walked by pressing the same button repeatedly. The last
    // page has no Next, so Cancel is focused there.
    Assistente->SetFocusButton(Assistente->isLastPage(ativa) ? TKyJvWizardButtonKind::Cancel
                                                             : TKyJvWizardButtonKind::Next);
}

// Opens the form on the ticket of the given keys and returns it. The look-up is not called
// directly: it happens through the page change, with the same checks as for typed keys.
TFConsDetalhePassagem* AbrirDetalhePassagem(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                            const QString& Bilhete)
{
    TFConsDetalhePassagem* f = ShowForm<TFConsDetalhePassagem>(nullptr);
    // Returning to the parameters page comes first because the look-up fires only on leaving that
    // page. From any other page, the advance below would just turn to the next page and keep the
    // old ticket.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtEmpresa_Codigo->setText(Empresa);
    f->edtModelo_Codigo->setText(Modelo);
    f->edtSerie_Codigo->setText(Serie);
    f->edtBilhete->setText(Bilhete);
    // All four keys are needed to advance. With any of them missing, the form stays on the
    // parameters page showing the ones that were given.
    if (!Empresa.isEmpty() && !Modelo.isEmpty() && !Serie.isEmpty() && !Bilhete.isEmpty())
        f->Assistente->selectNextPage();
    return f;
}

TFConsDetalhePassagem* ExibirConsDetalhePassagem()
{
    // The empty keys blank the four edits and fail the test for advancing, so the form opens
    // waiting for the user to type.
    return AbrirDetalhePassagem(QString(), QString(), QString(), QString());
}
