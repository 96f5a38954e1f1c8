// The ticket detail's buttons: the discount item's deletion with its history entry, the coupon the
// ticket used, the NFS-e customer and PDF, a payment's situation, moving to a linked ticket, the
// BP-e consultation page and the printed ticket sheet.

#include "uConsDetalhePassagem.h"

#include "AcoesDetalhe.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDataSetDlg.h"
#include "KyMemoDlg.h"
#include "uConsultaDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "uCupomDescontoDetalhe.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QDesktopServices>

namespace {

// A null pointer answers false just as a closed or empty dataset does, so a handler that passes
// this test can read fields of the current row straight away.
bool ComLinhas(const DataSet* d)
{
    return d && d->Active() && !d->IsEmpty();
}

} // namespace

// The buttons are added to navigators that already exist, and the pointers kept here are
// dereferenced by DecidirBotoes, which is why that call comes last. Each OnClick captures this and
// calls the public handler, so the same action can also be run from code without a click.
void TFConsDetalhePassagem::CriarBotoes()
{
    navDescontoExcluir = BotaoNavegador(
        navDesconto,
        {.Name = "navDescontoExcluir", .Caption = "Excluir", .OnClick = [this] { navDescontoExcluirClick(); }});
    navDescontoDetalhe = BotaoNavegador(
        navDesconto,
        {.Name = "navDescontoDetalhe", .Caption = "Detalhes", .OnClick = [this] { navDescontoDetalheClick(); }});
    navNFSeDetalhes = BotaoNavegador(
        navNFSe, {.Name = "navNFSeDetalhes", .Caption = "Detalhes", .OnClick = [this] { navNFSeDetalhesClick(); }});
    navNFSeImprimir = BotaoNavegador(
        navNFSe,
        {.Name = "navNFSeImprimir", .Caption = "Gerar PDF NFSe", .OnClick = [this] { navNFSeImprimirClick(); }});
    navPagamentoSituacao = BotaoNavegador(
        navPagamento,
        {.Name = "navPagamentoSituacao", .Caption = "Situação", .OnClick = [this] { navPagamentoSituacaoClick(); }});
    navVinculoConsultar = BotaoNavegador(
        navVinculo,
        {.Name = "navVinculoConsultar", .Caption = "Consultar", .OnClick = [this] { navVinculoConsultarClick(); }});
    // "Imprimir" prints and stays, on every page.
    for (WizardPage* p : Assistente->pages())
        p->onFinishButtonClick = [this](bool& parar) {
            // The flag is set before the handler runs because the handler can leave by an error,
            // for instance when no ticket is loaded. The wizard must be told to stay in that case
            // too.
            parar = true;
            AssistenteFinishButtonClick();
        };
    DecidirBotoes();
}

// Works from the last look-up's result, so it has to run again whenever the ticket or the discount
// rows change. The answer is kept in FBotoes because edtVenda_IdButtonClick tests it again later.
void TFConsDetalhePassagem::DecidirBotoes()
{
    QAction* excluir = DM->ActionList.Action(QStringLiteral("actExcluirDescontoPassagem"));
    // An action that is not found counts as neither visible nor enabled. The null test comes first
    // in both arguments, so a missing action is not dereferenced.
    FBotoes = FConsulta->Botoes(excluir && excluir->isVisible(), excluir && excluir->isEnabled());
    navDescontoExcluir->setVisible(FBotoes.ExcluirDescontoVisivel);
    navDescontoExcluir->setEnabled(FBotoes.ExcluirDescontoHabilitado);
    edtVenda_Id->setButtonVisible(FBotoes.VendaVisivel);
    // The history edit's button has no flag of its own and follows the sale's.
    edtHistorico_Id->setButtonVisible(FBotoes.VendaVisivel);
    edtRequisicao_Id->setButtonVisible(FBotoes.RequisicaoVisivel);
}

// The tests go from cheapest to final: a row, the row's own permission, then the question. A row
// that may not be deleted raises its error before the user is asked anything.
void TFConsDetalhePassagem::navDescontoExcluirClick()
{
    DataSet* d = FConsulta->QDesconto();
    if (!ComLinhas(d))
        return;
    if (d->FieldByName("PodeExcluir").AsInteger() == 0)
        RaiseError(detalhePassagem::SNaoPermitidoExcluir);
    if (!ConfirmMsg(QStringLiteral("Delete record?")))
        return;
    TKySession& s = GetSession();
    // The row's values and the session's section and user are gathered before the deletion, while
    // the grid still stands on the discount. Valor takes the display text, so it carries the
    // amount as the grid formats it and not the raw number.
    const detalhePassagem::TExclusaoDesconto e{
        .Passagem_Id = FConsulta->Passagem_Id(),
        .NumeroRecibo = d->FieldByName("NumeroRecibo").AsInteger(),
        .TipoDesconto = d->FieldByName("TipoDesconto").AsString(),
        .Valor = d->FieldByName("Desconto").DisplayText(),
        .Seccionamento_Codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo")),
        .Seccionamento_Nome = s.GetAsString(QStringLiteral("Seccionamento_Nome")),
        .Usuario_Login = s.GetAsString(QStringLiteral("Usuario_Login")),
        .Usuario_Nome = s.GetAsString(QStringLiteral("Usuario_Nome"))};
    // The deletion receives the history writer as a callback and supplies the text, while the
    // ticket id comes from e. Since e is captured by reference, the callback must run within this
    // call and not be stored for later.
    detalhePassagem::ExcluirDescontoPassagem(
        DM->Connection, e, [&e](const QString& texto) { DM->GravarHistoricoPassagem(e.Passagem_Id, texto); });
    // The grid, the history and the buttons read again.
    ConsultarPassagem();
}

// Two ways to show the coupon: the registry when the user can reach it from the menu, otherwise a
// read-only grid built here. No discount row or no coupon ends quietly.
void TFConsDetalhePassagem::navDescontoDetalheClick()
{
    if (!ComLinhas(FConsulta->QDesconto()))
        return;
    // The coupon is found by the ticket's four keys, not by the selected discount row, so any row
    // of the grid leads to the same result.
    auto cupom = detalhePassagem::CupomDaPassagem(DM->Connection, FConsulta->Chave());
    if (cupom->IsEmpty())
        return;
    // The registry opens under the same conditions as its menu item: main form present, item
    // found, visible and enabled, and the service registered. If one of them fails, control falls
    // through to the grid below.
    const QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mnuCupomdedesconto")) : nullptr;
    if (item && item->isVisible() && item->isEnabled() && TServico<ICupomDesconto>::Registrado()) {
        TServico<ICupomDesconto>::Obter().AbrirCupomDesconto(cupom->FieldByName("Id").AsInteger());
        return;
    }
    SetFieldsDisplay(*cupom, {{"Id", "Ident.", 10},
                              {"Cupom", "Cupom", 15},
                              {"Agencia", "Agência", 25},
                              {"DataHoraRegistro", "Data hora", 14},
                              {"Percentagem", "Percentual", 15},
                              {"DescontoMaximoPermitido", "Desconto máximo", 18},
                              {"DataVigenciaInicial", "Data inicial", 10},
                              {"DataVigenciaFinal", "Data final", 10},
                              {"Usuario", "Usuário", 30}});
    cupom->FieldByName("Percentagem").setDisplayFormat(QStringLiteral("#,##0.00%"));
    cupom->FieldByName("DescontoMaximoPermitido").setDisplayFormat(QStringLiteral("#,##0.00"));
    // The dialog receives a bare pointer while cupom keeps ownership; the dataset is freed when
    // this handler returns, so the dialog must be finished with it by then.
    TKyDataSetDlg::ClassExecute(cupom.get(), 800, 200, QStringLiteral("Detalhes do Cupom de Desconto"));
}

void TFConsDetalhePassagem::navNFSeDetalhesClick()
{
    DataSet* n = FConsulta->QNFSe();
    // The row test stands first, so an empty grid does not bring up the question.
    if (!ComLinhas(n) || !ConfirmMsg(QStringLiteral("Deseja visualizar os dados do cliente NFSe?")))
        return;
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT CPF_CNPJ, Nome, Telefone, Email, Logradouro, Numero, Complemento, UF, Localidade, Bairro, CEP
          FROM VendaPassagemNFSe
         WHERE NFSe_Id = :NFSe_Id)"),
                         {{"NFSe_Id", n->FieldByName("NFSe_Id").Value()}});
    if (q->IsEmpty())
        return;
    SetFieldsDisplay(*q, {{"CPF_CNPJ", "CPF/CNPJ", 25},
                          {"Nome", "Nome", 30},
                          {"Telefone", "Telefone", 20},
                          {"Email", "E-mail", 20},
                          {"Logradouro", "Logradouro", 30},
                          {"Numero", "Número", 10},
                          {"Complemento", "Complemento", 20},
                          {"UF", "UF", 10},
                          {"Localidade", "Localidade", 30},
                          {"Bairro", "Bairro", 20},
                          {"CEP", "CEP", 10}});
    TKyDataSetDlg::ClassExecute(q.get(), 800, 200, QStringLiteral("Detalhes do cliente"));
}

void TFConsDetalhePassagem::navNFSeImprimirClick()
{
    DataSet* n = FConsulta->QNFSe();
    if (!ComLinhas(n)
        || !ConfirmMsg(QStringLiteral("Atenção: Será gerado um arquivo em PDF. \r\nAbre o arquivo para impressão.")))
        return;
    // Only a web address is handed on: a file or a program path in the link opens nothing.
    QDesktopServices::openUrl(detalhePassagem::LinkPDFNFSe(n->FieldByName("LinkPDF").AsString()));
}

// Cash payments are left out here: the name is compared without regard to case, so "DINHEIRO" and
// "Dinheiro" both return before the query. A payment with no recorded situation also returns
// without a dialog.
void TFConsDetalhePassagem::navPagamentoSituacaoClick()
{
    DataSet* p = FConsulta->QPagamento();
    if (!ComLinhas(p)
        || p->FieldByName("FormaDePagamento").AsString().compare(QStringLiteral("Dinheiro"), Qt::CaseInsensitive) == 0)
        return;
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT DataHoraRegistro, Situacao, CAST(Mensagem AS CHAR) AS Mensagem, SituacaoAntifraude,
               CAST(RecomendacaoAntifraude AS CHAR) AS RecomendacaoAntifraude
          FROM VendaPagamentoSituacao
         WHERE VendaPagamento_Id = :Id
         ORDER BY Id)"),
                         {{"Id", p->FieldByName("VendaPagamento_Id").Value()}});
    if (q->IsEmpty())
        return;
    SetFieldsDisplay(*q, {{"DataHoraRegistro", "Data hora", 18},
                          {"Situacao", "Situação", 20},
                          {"Mensagem", "Situação mensagem", 50},
                          {"SituacaoAntifraude", "Anti fraude Situação", 20},
                          {"RecomendacaoAntifraude", "Anti fraude mensagem", 50}});
    TKyDataSetDlg::ClassExecute(q.get(), 800, 300, QStringLiteral("Situação do pagamento"));
}

// Reuses this same screen for the linked ticket, as if its keys had been typed. A link without a
// ticket number has nothing to look up and is ignored.
void TFConsDetalhePassagem::navVinculoConsultarClick()
{
    DataSet& v = FConsulta->cdsVinculos();
    if (!ComLinhas(&v) || v.FieldByName("Bilhete").AsString().isEmpty())
        return;
    // The four keys are copied into locals before the wizard moves, because a new look-up refills
    // the linked tickets and the current row would no longer be the one chosen.
    const QString empresa = v.FieldByName("Empresa").AsString();
    const QString modelo = v.FieldByName("Modelo").AsString();
    const QString serie = v.FieldByName("Serie").AsString();
    const QString bilhete = v.FieldByName("Bilhete").AsString();
    Assistente->setActivePage(pagMestre);
    edtEmpresa_Codigo->setText(empresa);
    edtModelo_Codigo->setText(modelo);
    edtSerie_Codigo->setText(serie);
    edtBilhete->setText(bilhete);
    // Must come after the four edits are filled: it leaves the parameters page with the keys that
    // are there at that moment.
    Assistente->selectNextPage();
}

void TFConsDetalhePassagem::edtBPeChaveAcessoButtonClick()
{
    // Without a BP-e row the key is empty, yet the address is still asked for; an empty address is
    // the sign that there is nothing to open.
    const QString chave =
        ComLinhas(FConsulta->QBPe()) ? FConsulta->QBPe()->FieldByName("ChaveAcesso").AsString() : QString();
    const QUrl url = detalhePassagem::EnderecoConsultaBPe(GetParametro(), edtModelo_Codigo->Text(), chave);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void TFConsDetalhePassagem::AssistenteFinishButtonClick()
{
    // On the parameters page the edits may hold keys not looked up yet, so the look-up runs here
    // and the data sources are connected to its result. On the other pages the ticket already
    // loaded is printed without reading it again.
    if (Assistente->activePage() == pagMestre) {
        ConsultarPassagem();
        LigarFontes();
    }
    DataSet* passagem = FConsulta->QPassagem();
    if (!ComLinhas(passagem))
        RaiseError(detalhePassagem::SPassagemInexistente);
    // A BP-e needs its own right to be printed, and a missing action counts as the right not held.
    // The model is trimmed and its first three characters compared without case, so " bpe2" is
    // caught while "BP" is not.
    QAction* bpe = DM->ActionList.Action(QStringLiteral("actPermiteImprimirHistoricoBPe"));
    if (!(bpe && bpe->isEnabled())
        && edtModelo_Codigo->Text().trimmed().left(3).compare(QStringLiteral("BPE"), Qt::CaseInsensitive) == 0)
        RaiseError(detalhePassagem::SReimpressaoBPe);
    // Declared before rs, which is given its address: locals are destroyed in reverse order, so
    // the rows outlive the report object that reads them.
    TKyClientDataSet impressao;
    detalhePassagem::MontarImpressaoDetalhe(*passagem, FConsulta->Historico(), FConsulta->QDesconto(), impressao);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(119);
    rs.setDataSet(&impressao);
    rs.Execute();
}

void TFConsDetalhePassagem::edtRequisicao_IdButtonClick()
{
    DataSet* p = FConsulta->QPassagem();
    // The value stays a Variant so that no ticket, a null column and a zero or negative number all
    // end in the same error, and ListaItensRequisicao receives a positive id.
    const Variant requisicao = ComLinhas(p) ? p->FieldByName("Requisicao_Id").Value() : Variant::null();
    if (requisicao.isNullOrUnassigned() || requisicao.toInt() <= 0)
        RaiseError(detalhePassagem::SNenhumRegistro);
    ListaItensRequisicao(requisicao.toInt());
}

void TFConsDetalhePassagem::ListaItensRequisicao(int Requisicao)
{
    // Passed empty to ItensRequisicao, which supplies the kind of requisition for the title; it is
    // therefore read only after that call. A null result means there is no list to show.
    QString tipo;
    auto itens = detalhePassagem::ItensRequisicao(DM->Connection, Requisicao, tipo);
    if (!itens)
        return;
    ConsultaDlg(itens.get(), 770, 400, QStringLiteral("Requisição de %1 - ítens da requisição").arg(tipo),
                QStringLiteral("Produtos que compõem a requisição."));
}

void TFConsDetalhePassagem::edtVenda_IdButtonClick()
{
    DataSet* p = FConsulta->QPassagem();
    // The flag is tested here as well as on the button, so a direct call to this handler obeys the
    // same rule.
    if (!FBotoes.VendaVisivel || !ComLinhas(p) || p->FieldByName("Venda_Id").IsNull())
        return;
    const int venda = p->FieldByName("Venda_Id").AsInteger();
    auto passagens = detalhePassagem::PassagensDaVenda(DM->Connection, venda);
    if (passagens->IsEmpty())
        return;
    TKyDataSetDlg::ClassExecute(passagens.get(), 750, 300, detalhePassagem::TituloVenda(*passagens, venda));
}

void TFConsDetalhePassagem::edtAcertoButtonClick()
{
    DataSet* p = FConsulta->QPassagem();
    if (!ComLinhas(p))
        return;
    // Zero or less means no settlement: the query is skipped and the memo still opens, with empty
    // text. Only the lack of a loaded ticket keeps the dialog from opening.
    const int acerto = p->FieldByName("CodigoRecebimentoVEXA").AsInteger();
    TKyMemoDlg memo;
    memo.setTitle(QStringLiteral("Detalhes do acerto"));
    memo.setWidth(500);
    memo.setHeight(400);
    memo.setWordWrap(true);
    memo.setReadOnly(true);
    memo.setLines(
        TKyMemoDlg::TextToLines(acerto > 0 ? detalhePassagem::TextoAcerto(DM->Connection, acerto) : QString()));
    memo.Execute();
}

void TFConsDetalhePassagem::edtTipoBilheteButtonClick()
{
    auto tipos = KyOpenQuery(DM->Connection,
                             QStringLiteral("SELECT Codigo, Descricao AS Tipo FROM TipoBilhete ORDER BY Codigo"));
    // The display list addresses columns by their name in the result, hence "Tipo", the alias of
    // Descricao. This list does not depend on the loaded ticket.
    SetFieldsDisplay(*tipos, {{"Codigo", "Código", 5}, {"Tipo", "Tipo", 20}});
    ConsultaDlg(tipos.get(), 400, 350, QStringLiteral("Tipo de bilhetes"),
                QStringLiteral("Listagem dos tipos de bilhetes. (Somente para consulta)"));
}
