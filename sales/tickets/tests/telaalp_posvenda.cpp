// The agency voucher screen's after-sale and support commands offscreen: the popup's items and the
// pages' buttons with their rights, a refund from the popup with its receipt and the reservation
// cancelled, the support toggle both ways and the cash date with their audit rows, and the
// counter-entry page's list and its "Gerar".

#include "telaalp_apoio.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "PosVendaAlp.h"
#include "uAlpAgenciaDevolucao.h"
#include "uConfSenhaDlg.h"

#include <QAction>
#include <QMenu>

namespace telaAlpTeste {
namespace {

// SetUp stores the hash of this text for the test user and senha() types the text itself, so both
// sides of the password check come from one constant.
const QString SSenha = QStringLiteral("Alp#2031");

// Fixture for the after-sale commands. SetUp adds a user with a password, the report definitions
// and the rights; confirmada() and reserva() seed a voucher and its tickets; motivo() and senha()
// are the steps a test queues to answer the refund's dialogs. The commands run on the real screen,
// and results are read from the database, the screen's fields and the recorded windows and
// messages.
class TelaAlpPosVendaTest : public TelaAlpTest {
protected:
    void SetUp() override
    {
        // The base goes first: exec() and the connection handed to the user control below need
        // what it prepares.
        TelaAlpTest::SetUp();
        exec({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (57, 'Maria Souza',"
                             " 'maria', 'U', '%1')")
                  .arg(GerarHashSenha(SSenha))});
        // Both report numbers need a definition row, or there would be nothing to print from. The
        // query takes the voucher through :Alp_Id, and the SQL column is quoted because its name
        // is a reserved word in MySQL.
        for (int numero : {RelatorioHistoricoAlp, RelatorioDevolucaoAlp})
            exec({QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                                 " TotalLinhas, `SQL`, Bloqueio) VALUES (%1, 'ALP', '', 6, 1, 1, 80, 66,"
                                 " 'SELECT Id FROM Alp WHERE Id = :Alp_Id', 0)")
                      .arg(numero)});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &dm.Connection;
        // Id 57 and the login repeat the row inserted above, so the logged-in user and the stored
        // password hash belong to the same person.
        controle.CurrentUser =
            TUserDef{57, 0, QStringLiteral("Maria Souza"), QStringLiteral("maria"), QString(), false};
        // Hands out a pointer to a member of this fixture, once it is filled. TearDown has to take
        // it back before the fixture is destroyed.
        SetUserControl(&controle);
        for (const char* a : Direitos)
            direito(a, true);
        // This entry works the other way round: granting it blocks the change of destination. It
        // has to be off for "Alterar destino" to be available.
        direito("actBloqueioMudarAgenciaDestinoALP", false);
    }

    void TearDown() override
    {
        // Withdrawn before the base is torn down, so nothing can reach controle through the global
        // pointer once the fixture ends.
        SetUserControl(nullptr);
        TelaAlpTest::TearDown();
    }

    // A confirmed voucher of kind "Agência", numbered and valid for ten more days, with a line of
    // one ticket at 80.
    int confirmada(const alpTeste::Colunas& valores = {})
    {
        // The values are SQL expressions, not plain text. Strings therefore carry their own
        // quotes, and the validity can be computed by the database from its current date, which
        // keeps the voucher valid whenever the test runs.
        alpTeste::Colunas c = {
            {QStringLiteral("Tipo"), QStringLiteral("'Agência'")},
            {QStringLiteral("Confirmada"), QStringLiteral("1")},
            {QStringLiteral("Numero"), QStringLiteral("5")},
            {QStringLiteral("DataValidade"), QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 10 DAY)")}};
        // Inserting an existing key replaces it, so a caller's value wins over the default.
        // Passing Tipo as 'Internet', for example, gives a web voucher with everything else
        // unchanged.
        for (auto it = valores.begin(); it != valores.end(); ++it)
            c.insert(it.key(), it.value());
        const int id = alp(c);
        // Kept by voucher id, since a test receives the voucher's id but needs the line's to link
        // a reservation to it.
        linhaDe[id] = linha(id, {{"Tarifa", "80"}});
        return id;
    }

    // A reservation of the line: its legacy ticket in situation N.
    int reserva(int Linha_Id, int Bilhete_Id)
    {
        // arg() fills both places marked %1, so id 901 also becomes ticket number 0000000901.
        // Model and series are padded with leading blanks to ten and five characters.
        exec(
            {QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb,"
                            " Desemb, SitBilh, TipoBilh) VALUES (%1, '00001', '   RESERVA', '    1', LPAD(%1, 10, '0'),"
                            " '0001', '0002', '0001', '0002', 'N', '04')")
                 .arg(Bilhete_Id)});
        // The result belongs to the link row, not to the ticket. Checks on the ticket use the
        // Bilhete_Id the caller chose.
        return inserir(QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                           .arg(Linha_Id)
                           .arg(Bilhete_Id));
    }

    // The refund dialog answered with the reason and the date; the password typed.
    static Janelas::Passo motivo(const QString& texto)
    {
        // The text is captured by copy because the step runs later, when the dialog opens, and the
        // reference received here may be gone by then.
        return [texto](QDialog* w) {
            auto* d = qobject_cast<TFAlpAgenciaDevolucao*>(w);
            // With another window the step returns at once, before the dereference and without
            // accepting the dialog.
            ASSERT_NE(d, nullptr);
            // The dataset must be in an editing state before its fields are written, and this call
            // makes sure of it whatever state the dialog left it in.
            d->cdsDevolucao->EnsureEditing();
            d->cdsDevolucao->FieldByName("Motivo").setText(texto);
            // A fixed day, not today, so that the date read back on the screen can only have come
            // from this dialog.
            d->cdsDevolucao->FieldByName("DataOperacao").setAsDateTime(TDateTime::fromDate(2031, 3, 1));
            d->setModalResult(mrOk);
        };
    }
    static void senha(QDialog* w)
    {
        auto* s = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(s, nullptr);
        s->edtSenha->setText(SSenha);
        s->setModalResult(mrOk);
    }
    // Formats with the application's own DateToStr, so expected texts follow the same date format
    // as the screen and the value windows.
    static QString data(int ano, int mes, int dia) { return DateToStr(TDateTime::fromDate(ano, mes, dia)); }

    // The rights of the commands, each with the commands it gives.
    static constexpr const char* Direitos[] = {"actDevolverALP",
                                               "actDevolverALPWeb",
                                               "actMudarAgenciaEmitenteALP",
                                               "actMudarAgenciaDestinoALP",
                                               "actVoltarPendenteAlp",
                                               "actAlterarDataCaixaALP",
                                               "actAlterarTaxaDespesaALp",
                                               "actLiberarImpSaidaAlp",
                                               "actAlterarAgenciaEmitenteDevolucao",
                                               "actAlterarDataCaixaDevolucaoALP",
                                               "actGerarContraPartidaAlp",
                                               "actTrocarAgenciaEmitenteCP",
                                               "actAlterarEmissaoContraPartidaAlp",
                                               "actAlterarDataCaixaContraPartidaALP",
                                               "actExcluirContraPartidaAlp"};

    TKyUserControl controle;
    QMap<int, int> linhaDe;
};

// Each command as the user reaches it: enabled, and for the popup's items visible.
struct Comando {
    // The right that governs the command. One right may appear in several entries, as
    // actDevolverALP does for the refund and for its receipt.
    const char* nome;
    std::function<bool(TFAlpAgencia*)> ativo;
};

// Takes a pointer to member, so the table can name a menu item without holding a screen. Both
// states are required because losing a right may disable an item or hide it.
std::function<bool(TFAlpAgencia*)> item(QAction* TFAlpAgencia::*a)
{
    return [a](TFAlpAgencia* f) { return (f->*a)->isEnabled() && (f->*a)->isVisible(); };
}
// isEnabledTo(parent) looks at the button and what lies between it and its parent, leaving the
// parent's own state out. Plain isEnabled() would be false on a disabled page whatever the right
// says.
std::function<bool(TFAlpAgencia*)> botao(TKyButton* TFAlpAgencia::*b)
{
    // Its own state: a page without its rows (the refund page of a voucher not refunded) is disabled
    // whole.
    return [b](TFAlpAgencia* f) { return (f->*b)->isEnabledTo((f->*b)->parentWidget()); };
}

// First checks the layout, texts and pages, then takes each right away in turn and gives it back,
// and ends with the cases where something other than the command's own right decides.
TEST_F(TelaAlpPosVendaTest, TheCommandsStandInThePopupAndOnThePagesEachWithItsRight)
{
    const int id = confirmada();
    TFAlpAgencia* f = tela(id);
    QStringList itens;
    // Separators, hidden items and submenus are skipped, leaving the commands a user can choose
    // directly.
    for (QAction* a : f->popMestre->actions())
        if (a->isVisible() && !a->isSeparator() && a->menu() == nullptr)
            itens << a->text();
    const QStringList esperados = {QStringLiteral("Devolver"),
                                   QStringLiteral("Imprimir devolução"),
                                   QStringLiteral("Alterar origem"),
                                   QStringLiteral("Alterar destino"),
                                   QStringLiteral("Voltar pendente/Confirmar"),
                                   QStringLiteral("Contestar compra"),
                                   QStringLiteral("Imprimir"),
                                   QStringLiteral("Histórico"),
                                   QStringLiteral("Comprovante")};
    // Compares a run of nine starting at "Devolver", so the popup may hold other items before or
    // after, but these must be together and in this order.
    EXPECT_EQ(itens.mid(itens.indexOf(esperados.first()), esperados.size()), esperados);
    struct Botao {
        TKyButton* b;
        WizardPage* pagina;
        const char* texto;
    };
    // The buttons are tied to their pages as well as to their texts, because some texts repeat:
    // "Agência emitente" and "Data caixa" stand on both the refund and the counter-entry pages.
    for (const Botao& b : {Botao{f->btnAlterarDataCaixa, f->pagFechamento, "Alterar data caixa"},
                           Botao{f->btnAlterarTaxaDespesa, f->pagFechamento, "Alterar tx. depesa"},
                           Botao{f->btnProrrogarValidade, f->pagValidade, "Prorrogar validade"},
                           Botao{f->btnDevolucaoAgenciaEmitente, f->pagDevolucao, "Agência emitente"},
                           Botao{f->btnDevolucaoDataCaixa, f->pagDevolucao, "Data caixa"},
                           Botao{f->btnContraPartidaGerar, f->pagContraPartida, "Gerar"},
                           Botao{f->btnContraPartidaAgenciaEmitente, f->pagContraPartida, "Agência emitente"},
                           Botao{f->btnContraPartidaDataOperacao, f->pagContraPartida, "Data operação"},
                           Botao{f->btnContraPartidaDataCaixa, f->pagContraPartida, "Data caixa"},
                           Botao{f->btnContraPartidaExcluir, f->pagContraPartida, "Excluir"}}) {
        // Stops the test on a missing button, since the next line dereferences it.
        ASSERT_NE(b.b, nullptr) << b.texto;
        EXPECT_EQ(b.b->text(), QString::fromUtf8(b.texto));
        // Accepts a button at any depth inside the page, so panels between the two do not matter.
        EXPECT_TRUE(b.pagina->isAncestorOf(b.b)) << b.texto;
    }
    EXPECT_EQ(f->btnProrrogarValidade->toolTip(),
              QStringLiteral("Prorroga data de validade para  emissão da contra partida"));

    const Comando comandos[] = {
        {"actDevolverALP", item(&TFAlpAgencia::mniDevolver)},
        {"actDevolverALP", item(&TFAlpAgencia::mniImprimirDevolucao)},
        {"actMudarAgenciaEmitenteALP", item(&TFAlpAgencia::mniAlterarOrigem)},
        {"actMudarAgenciaDestinoALP", item(&TFAlpAgencia::mniAlterarDestino)},
        {"actVoltarPendenteAlp", item(&TFAlpAgencia::mniVoltarPendente)},
        {"actPermitirMarcarContestada", item(&TFAlpAgencia::mniContestarCompra)},
        {"actAlterarDataCaixaALP", botao(&TFAlpAgencia::btnAlterarDataCaixa)},
        {"actAlterarTaxaDespesaALp", botao(&TFAlpAgencia::btnAlterarTaxaDespesa)},
        {"actLiberarImpSaidaAlp", botao(&TFAlpAgencia::btnProrrogarValidade)},
        {"actAlterarAgenciaEmitenteDevolucao", botao(&TFAlpAgencia::btnDevolucaoAgenciaEmitente)},
        {"actAlterarDataCaixaDevolucaoALP", botao(&TFAlpAgencia::btnDevolucaoDataCaixa)},
        {"actGerarContraPartidaAlp", botao(&TFAlpAgencia::btnContraPartidaGerar)},
        {"actTrocarAgenciaEmitenteCP", botao(&TFAlpAgencia::btnContraPartidaAgenciaEmitente)},
        {"actAlterarEmissaoContraPartidaAlp", botao(&TFAlpAgencia::btnContraPartidaDataOperacao)},
        {"actAlterarDataCaixaContraPartidaALP", botao(&TFAlpAgencia::btnContraPartidaDataCaixa)},
        {"actExcluirContraPartidaAlp", botao(&TFAlpAgencia::btnContraPartidaExcluir)},
    };
    // Each round must find its command active, lose it without the right and leave the right
    // restored. The next round thus starts with all of them on, and a failure points at a single
    // right.
    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(c.ativo(f));
        direito(c.nome, false);
        // The screen applies rights when its labels are refreshed, so a changed right has no
        // effect on an open screen until this call.
        f->AtualizarRotulos();
        EXPECT_FALSE(c.ativo(f));
        direito(c.nome, true);
        f->AtualizarRotulos();
    }
    // The block on the destination wins over its right.
    direito("actBloqueioMudarAgenciaDestinoALP", true);
    f->AtualizarRotulos();
    EXPECT_FALSE(f->mniAlterarDestino->isEnabled());
    // Without the contest's right its item is not even shown.
    direito("actPermitirMarcarContestada", false);
    f->AtualizarRotulos();
    EXPECT_FALSE(f->mniContestarCompra->isVisible());

    // A web voucher's refund follows the web right, not the agency's.
    const int web = confirmada({{"Tipo", "'Internet'"}});
    // Loads another voucher into the same screen, so the items have to follow the voucher's kind
    // and not what was decided for the previous one.
    f->Abrir(web);
    // Tried both ways: with the agency right alone the refund is disabled, with the web right
    // alone it is enabled. Either case by itself would not tell which right is read.
    direito("actDevolverALPWeb", false);
    f->AtualizarRotulos();
    EXPECT_FALSE(f->mniDevolver->isEnabled());
    EXPECT_FALSE(f->mniImprimirDevolucao->isEnabled());
    direito("actDevolverALPWeb", true);
    direito("actDevolverALP", false);
    f->AtualizarRotulos();
    EXPECT_TRUE(f->mniDevolver->isEnabled());
}

// Follows a refund from the popup through its dialogs to the database and back to the screen, then
// tries the commands again on a refunded voucher and on an empty screen.
TEST_F(TelaAlpPosVendaTest, ARefundFromThePopupCancelsTheReservationPrintsItsReceiptAndShowsItsPage)
{
    const int id = confirmada();
    reserva(linhaDe[id], 901);
    TFAlpAgencia* f = tela(id);
    // Without a refund the page is closed to the user. This is the state the check after the
    // refund is compared with.
    EXPECT_FALSE(f->pagDevolucao->isPageEnabled());
    kyforms::Mensagens mensagens;
    {
        Janelas janelas;
        // The answers are queued before the command and used in the order the windows appear:
        // reason and date, password, the expense question, the receipt. A changed order would hand
        // a step the wrong window.
        janelas.depois(motivo(QStringLiteral("DESISTÊNCIA"))).depois(&senha).escolher(0).imprimir();
        f->mniDevolver->trigger();
        // No answer may be left over, so every window expected has really opened.
        EXPECT_TRUE(janelas.vazio());
        EXPECT_EQ(janelas.titulos.mid(0, 3), (QStringList{QStringLiteral("Devolução de ALP"),
                                                          QStringLiteral("Segurança do sistema"), SCobrarDespesa}));
        EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("146|Alp_Id=%1").arg(id)});
    }
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_EQ(mensagens.textos, QStringList{SDevolucaoEfetuada});
    // The refund moves the linked ticket from N to C without the user cancelling it separately.
    EXPECT_EQ(texto(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = 901")), QStringLiteral("C"));
    // The 1 is the first option chosen on the expense question, stored beside the reason typed in
    // the dialog.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Obs, CobrarValorDespesa) FROM AlpDevolucao WHERE ALP_Id = %1")
                        .arg(id)),
              QStringLiteral("DESISTÊNCIA/1"));
    // The screen reads the voucher again: its refund page opens and lists the refund.
    EXPECT_EQ(campo(f, "Devolucao_DataOperacao"), data(2031, 3, 1));
    // Asserted, not just expected, because the lines that follow activate the page and read its
    // dataset.
    ASSERT_TRUE(f->pagDevolucao->isPageEnabled());
    f->Assistente->setActivePage(f->pagDevolucao);
    ASSERT_TRUE(f->dsAlpDevolucao->Active());
    EXPECT_EQ(f->dsAlpDevolucao->FieldByName("Obs").AsString(), QStringLiteral("DESISTÊNCIA"));

    // Its receipt again from the popup; a second refund is refused.
    {
        // A new recorder for the second print, so its list holds one entry and not the first
        // receipt as well.
        Janelas janelas;
        janelas.imprimir();
        f->mniImprimirDevolucao->trigger();
        EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("146|Alp_Id=%1").arg(id)});
    }
    // No answers are queued: the refusal must come before the reason or password dialogs would
    // open.
    f->mniDevolver->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList{QStringLiteral("Esta ALP ja foi devolvida.")});
    // An empty screen has no voucher to print.
    f->Abrir(std::nullopt);
    f->mniImprimirDevolucao->trigger();
    kyforms::Processar();
    // The second entry, as the refused refund left the first. value() gives an empty string if
    // there is none, so the check fails without reading past the list.
    EXPECT_EQ(mensagens.erros.value(1), alpModelo::SNenhumRegistro);
}

// Switches a confirmed voucher to pending and back, then gives it a cash date and tries the switch
// once more. The last attempt must fail because of that date, so the order of the steps is part of
// the test.
TEST_F(TelaAlpPosVendaTest, TheSupportToggleAndTheCashDateWriteTheirAuditRowsAndTheScreenFollows)
{
    const int id = confirmada();
    TFAlpAgencia* f = tela(id);
    kyforms::Mensagens mensagens;
    mensagens.respostas = {mrYes};
    f->mniVoltarPendente->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_EQ(mensagens.textos, (QStringList{SSuportePendente, SOperacaoConcluida}));
    EXPECT_EQ(coluna(id, "Confirmada"), QStringLiteral("0"));
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("NÃO"));
    // Going back to pending keeps the number 5; the voucher is not numbered anew when it is
    // confirmed again.
    EXPECT_EQ(coluna(id, "Numero"), QStringLiteral("5"));

    // Back to confirmed, then into a cash closing from the closing page.
    mensagens.textos.clear();
    mensagens.respostas = {mrYes};
    f->mniVoltarPendente->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    // The same menu item asks a different question in each direction, depending on the voucher's
    // current state.
    EXPECT_EQ(mensagens.textos, (QStringList{SSuporteConfirmada, SOperacaoConcluida}));
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("SIM"));
    // The button is pressed with a real click, which needs its page to be the active one, unlike
    // the popup's items, which are triggered directly.
    f->Assistente->setActivePage(f->pagFechamento);
    {
        Janelas janelas;
        janelas.valor(data(2031, 3, 1));
        f->btnAlterarDataCaixa->click();
        EXPECT_EQ(janelas.titulos, QStringList{SAlterarDataCaixa});
    }
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    // The same day is checked twice: as stored, in the database's format, and on the next line as
    // the screen shows it after reading the voucher again.
    EXPECT_EQ(coluna(id, "DataCaixa"), QStringLiteral("2031-03-01"));
    EXPECT_EQ(campo(f, "DataCaixa"), data(2031, 3, 1));
    // Three rows in order: one for each switch of Confirmada and one for DataCaixa. The voucher's
    // id is the key in all of them.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Entidade, Chave, Atributo) FROM Historico.Historico"
                             " ORDER BY Id")),
        QStringLiteral("Alteracao/Alp/%1/Confirmada|Alteracao/Alp/%1/Confirmada|Alteracao/Alp/%1/DataCaixa").arg(id));
    // In the cash closing the toggle is refused and nothing changes.
    f->mniVoltarPendente->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList{SNoCaixa});
    // The column still holds the 1 of the second switch, so the refusal came before anything was
    // written.
    EXPECT_EQ(coluna(id, "Confirmada"), QStringLiteral("1"));
}

// Follows the page's list through its states: closed before the page is entered, open and empty,
// filled by "Gerar" without leaving the page, and closed again on leaving.
TEST_F(TelaAlpPosVendaTest, TheCounterEntryPageListsItsCounterEntryAndMakesOne)
{
    // Built directly with alp(), without a line: a confirmed, numbered voucher with 50 in cash is
    // enough for a counter-entry.
    const int id = alp({{QStringLiteral("Confirmada"), QStringLiteral("1")},
                        {QStringLiteral("Numero"), QStringLiteral("7")},
                        {QStringLiteral("ValorDinheiro"), QStringLiteral("50")}});
    TFAlpAgencia* f = tela(id);
    EXPECT_FALSE(f->dsConsContraPartida->Active());
    f->Assistente->setActivePage(f->pagContraPartida);
    ASSERT_TRUE(f->dsConsContraPartida->Active());
    EXPECT_TRUE(f->dsConsContraPartida->IsEmpty());
    kyforms::Mensagens mensagens;
    mensagens.respostas = {mrYes};
    {
        Janelas janelas;
        // Takes the first option offered, "Informatizada", which must then come back as SIM in the
        // list's column of that name.
        janelas.escolher(0);
        f->btnContraPartidaGerar->click();
        EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("Informatizada")});
    }
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_EQ(mensagens.textos, (QStringList{SDesejaContraPartida, SContraPartidaEfetuada}));
    // The list read again: the counter-entry of the session's agent and agency, with the number.
    ASSERT_FALSE(f->dsConsContraPartida->IsEmpty());
    // Looks the field up at each call, so it reads the list as it stands after the reload.
    const auto c = [&](const char* nome) { return f->dsConsContraPartida->FieldByName(nome).AsString(); };
    // The text ends in a slash because DataCaixa is empty: a new counter-entry has no cash date
    // yet. The 7 is the voucher's number.
    EXPECT_EQ(QStringList({c("Agente_Id"), c("Agencia_Codigo"), c("Informatizada"), c("Alp_Numero"), c("DataCaixa")})
                  .join(QLatin1Char('/')),
              QStringLiteral("31/0002/SIM/7/"));
    // The time is cut off before comparing, as the operation date may carry the moment the entry
    // was made.
    EXPECT_EQ(f->dsConsContraPartida->FieldByName("DataOperacao").AsDateTime().datePart(), TDateTime::today());
    // Leaving the page closes it.
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_FALSE(f->dsConsContraPartida->Active());
}

} // namespace
} // namespace telaAlpTeste
