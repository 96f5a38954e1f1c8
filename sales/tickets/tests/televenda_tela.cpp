// The tele-sale screen offscreen: its pages and menu, the opener by id, "Novo" and "Localizar" kept
// to the point-of-sale program by a right, a new tele-sale with its client and collector, the
// collector's rules, the change guard and the delete, the rights on their controls, the prints and
// the contest.

#include "televenda_apoio.h"

#include "ConfirmacaoAlp.h"
#include "KyStdCtrls.h"
#include "PosVendaAlp.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uServicos.h"

#include <QAction>
#include <QMenu>

#include <variant>

namespace televendaTeste {
namespace {

// Spelled out as the user sees it, because the test compares the complete message.
const QString SIdadeIdoso = QStringLiteral("A idade minima para se cadastrar um idoso é de 60 anos");

// Covers what the user finds without doing anything: an open but empty dataset, the pages in their
// order, the commands of the popup menu, and a report command that depends on what is registered
// in the program.
TEST_F(TeleVendaTest, TheScreenOpensEmptyWithItsPagesAndItsPopupsCommands)
{
    TFAlpTeleVenda* f = tela();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Televenda"));
    EXPECT_EQ(f->Assistente->button(WizardButtonKind::Finish)->text(), QStringLiteral("Confirmar"));
    QStringList paginas;
    for (WizardPage* p : f->Assistente->pages())
        paginas << p->objectName() + QLatin1Char(':') + p->title();
    EXPECT_EQ(paginas,
              (QStringList{QStringLiteral("pagMestre:Principal"), QStringLiteral("pagItinerario:Itinerário"),
                           QStringLiteral("pagFechamento:Fechamento"),
                           QStringLiteral("pagContraPartida:Contra partida"), QStringLiteral("pagDevolucao:Devolução"),
                           QStringLiteral("pagPassagem:Passagens"), QStringLiteral("pagValidade:Validade")}));
    EXPECT_TRUE(f->dsMestre->Active());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    // Without a tele-sale on the screen there is nothing to show on the other pages, so the main
    // page alone is enabled.
    for (WizardPage* p : f->Assistente->pages())
        EXPECT_EQ(p->isPageEnabled(), p == f->pagMestre) << p->objectName().toStdString();

    // The after-sale commands with their rights, and the copy of a web ALP, which needs none.
    for (const char* a : {"actDevolverTelevenda", "actDevolucaoPosteriorTelevenda", "actVoltarPendenteTelevenda"})
        direito(a, true);
    // A confirmed tele-sale is needed for the after-sale commands to be enabled. The rights are
    // given before it is opened, so that they are in force when the menu is looked at.
    f->Abrir(confirmada());
    QStringList itens;
    // Takes just the commands that the user can really choose; separators and entries that open a
    // submenu are left out.
    for (QAction* a : f->popMestre->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && a->menu() == nullptr)
            itens << a->text();
    const QStringList esperados = {QStringLiteral("Devolver"),           QStringLiteral("Devolução posterior"),
                                   QStringLiteral("Imprimir devolução"), QStringLiteral("Alterar origem"),
                                   QStringLiteral("Alterar destino"),    QStringLiteral("Voltar pendente/Confirmar"),
                                   QStringLiteral("Contestar compra"),   QStringLiteral("Clonar ALP WEB"),
                                   QStringLiteral("Imprimir"),           QStringLiteral("Histórico")};
    // Compares the run of entries beginning at "Devolver", so entries in front of it or behind the
    // list do not matter, while one put in between or moved does.
    EXPECT_EQ(itens.mid(itens.indexOf(esperados.first()), esperados.size()), esperados);
    EXPECT_EQ(f->mniImprimir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(f->mniMostrarTodosRegistros->isVisible());

    // The totals report is offered while its screen is in the program.
    EXPECT_FALSE(f->mniRelatorios->menuAction()->isVisible());
    int abertos = 0;
    // The menu follows the registration without the screen being opened again: it appears as soon
    // as the opener is registered and goes when an empty function replaces it.
    RegistrarAbridor(QStringLiteral("ExibirRelAlpTelevendaTotal"), [&abertos] { ++abertos; });
    EXPECT_TRUE(f->mniRelatorios->menuAction()->isVisible());
    EXPECT_EQ(f->mniRelatorioTotalizacao->text(), QStringLiteral("Relatório de totalização"));
    f->mniRelatorioTotalizacao->trigger();
    EXPECT_EQ(abertos, 1);
    // Also needed for the tests that follow: the registered function refers to a local counter
    // that dies with this test.
    RegistrarAbridor(QStringLiteral("ExibirRelAlpTelevendaTotal"), {});
    EXPECT_FALSE(f->mniRelatorios->menuAction()->isVisible());
}

TEST_F(TeleVendaTest, TheOpenerRefusesWhatIsNoIdAndShowsATeleSaleModal)
{
    kyforms::Mensagens mensagens;
    // The text must be a plain positive number. "1 OR 1=1" shows that it is not handed on as part
    // of a query, and "2.5" that it is not cut down to 2.
    for (const char* texto : {"abc", "-1", "1 OR 1=1", "2.5"})
        EXPECT_EQ(Erro([&] { AbrirTelevenda(QLatin1String(texto)); }),
                  QStringLiteral("Id de ALP inválido: ") + QLatin1String(texto));
    // The text is checked before the form is created, so a refused id leaves no half-opened screen
    // behind.
    EXPECT_EQ(FindForm<TFAlpTeleVenda>(), nullptr);

    RegistrarTelevenda();
    ASSERT_TRUE(TServico<IAbrirAlp>::Registrado(QStringLiteral("AbrirTelevenda")));
    const int id = televenda();
    QString visto;
    // Has to be set up before the opener is called, because that call does not return until the
    // modal screen is closed. Another modal window, such as an error message, is closed too, or
    // the test would wait for ever.
    whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TFAlpTeleVenda*>(w);
        if (!f) {
            closeIfOpen(*qobject_cast<QDialog*>(w));
            return;
        }
        visto = QString::number(f->AlpAtual()) + QLatin1Char('/') + QString::number(f->dsMestre->RecordCount());
        f->Close();
    });
    // Goes through the registered service as other screens would. The blanks around the number are
    // accepted, unlike the texts refused above.
    TServico<IAbrirAlp>::Obter(QStringLiteral("AbrirTelevenda")).AbrirAlp(QStringLiteral(" %1 ").arg(id));
    kyforms::Processar();
    EXPECT_EQ(visto, QStringLiteral("%1/1").arg(id));

    // An empty text is no error: it opens the screen without a tele-sale and not modal, which is
    // why the form can be looked at after the call.
    AbrirTelevenda(QString());
    TFAlpTeleVenda* f = FindForm<TFAlpTeleVenda>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsShowingModal());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    // The registration is global to the program and would otherwise still be there for the next
    // test.
    TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirTelevenda"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TeleVendaTest, NewAndLocateAreKeptToThePointOfSaleByTheRightAndLocateFindsTeleSalesOnly)
{
    kyforms::Mensagens mensagens;
    alp(); // JOSÉ's agency voucher
    const int id = televenda();
    TFAlpTeleVenda* f = tela();
    direito("actBloquearTelevendaQBXTS", true);
    EXPECT_EQ(Erro([&] { f->navMestreNovoClick(); }), televenda::SBloqueadoPDV);
    // Appending straight to the dataset is refused too, so the lock does not depend on the button
    // and no other way of starting a new tele-sale gets past it.
    EXPECT_EQ(Erro([&] { f->dsMestre->Append(); }), televenda::SBloqueadoPDV);
    EXPECT_EQ(Erro([&] { f->navMestreLocalizarClick(); }), televenda::SBloqueadoPDV);
    // A refused command must not leave the dataset half-way into an insert.
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);

    direito("actBloquearTelevendaQBXTS", false);
    // The same client has an agency voucher and a tele-sale, so a search that did not filter by
    // kind would find two records or stop on the wrong one.
    kyforms::EscolherNaBusca(QStringLiteral("JOSÉ"));
    EXPECT_EQ(Erro([&] { f->navMestreLocalizarClick(); }), std::nullopt);
    EXPECT_EQ(f->AlpAtual(), id);
    EXPECT_EQ(f->dsMestre->RecordCount(), 1);
    EXPECT_EQ(mensagens.erros, QStringList());
}

// Goes through an insert in the order a user would: the defaults, a client refused for debts, an
// accepted client, a save refused for want of the collector, and the save that follows once the
// collector is known.
TEST_F(TeleVendaTest, ANewTeleSaleNeedsItsCollectorAndIsSavedOnceTheCollectorIsFound)
{
    kyforms::Mensagens mensagens;
    TFAlpTeleVenda* f = tela();
    ASSERT_EQ(Erro([&] { f->navMestreNovoClick(); }), std::nullopt);
    ASSERT_EQ(f->dsMestre->State(), TDataSetState::dsInsert);
    const TDateTime hoje = dm.Seccionamento_DataHora().datePart();
    EXPECT_EQ(campo(f, "Tipo") + QLatin1Char('/') + campo(f, "Emissor") + QLatin1Char('/') + campo(f, "Informatizada"),
              QStringLiteral("Televenda/Dorvale/1"));
    EXPECT_EQ(f->dsMestre->FieldByName("DataOperacao").AsDateTime().datePart().value(), hoje.value());
    // The validity is thirty days after the operation; both values are day numbers, so the days
    // are simply added.
    EXPECT_EQ(f->dsMestre->FieldByName("DataValidade").AsDateTime().datePart().value(), hoje.value() + 30);
    EXPECT_EQ(campo(f, "AgenciaEmitente_Codigo") + QLatin1Char('/') + campo(f, "AgenteEmitente_Codigo"),
              QStringLiteral("0002/000031"));
    for (WizardPage* p : {f->pagItinerario, f->pagFechamento, f->pagPassagem})
        EXPECT_TRUE(p->isPageEnabled()) << p->objectName().toStdString();
    EXPECT_FALSE(f->pagDevolucao->isPageEnabled());

    // The client with a debt is refused at once.
    EXPECT_EQ(Erro([&] { digitar(f, "Pessoa_CPFCNPJ_Cliente", telaAlpTeste::SCpfAna); }),
              QStringLiteral("O cliente ANA PEREIRA \r está com pendências com a empresa, verifique no departamento de "
                             "conferencia."));
    // The same check asked directly by person: 43 is refused like the client above, and 41, the
    // client used from here on, passes.
    EXPECT_NE(Erro([&] { f->VerificarPendenciaCliente(43); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->VerificarPendenciaCliente(41); }), std::nullopt);
    digitar(f, "Pessoa_CPFCNPJ_Cliente", QStringLiteral("12345678909"));
    digitar(f, "AgenciaDestino_Codigo", QStringLiteral("3"));
    // The collector's CPF is still blank, so the save is refused and the tele-sale has no id yet;
    // the insert stays open with what was typed.
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), QStringLiteral("O campo 'CPF' não pode ficar em branco."));
    EXPECT_EQ(f->AlpAtual(), 0);

    // No Post is called after this: finding the collector saves the tele-sale by itself. Processar
    // lets that pending work run before the id is read.
    digitar(f, "PessoaPassageiro_CPFCNPJ", telaAlpTeste::SCpfPedro);
    kyforms::Processar();
    const int id = f->AlpAtual();
    ASSERT_GT(id, 0) << mensagens.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    // Reads the row itself and not the screen's fields, so that what was saved is proved: pending,
    // from unit 2 to unit 3, agent 31, client 41, collector 44, and no number yet.
    EXPECT_EQ(coluna(id, "CONCAT_WS('/', Tipo, Confirmada, Seccionamento_Id_AgenciaEmitente,"
                         " Seccionamento_Id_AgenciaDestino, Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente,"
                         " Pessoa_Id_Destino, Emissor, Idoso, IFNULL(Numero, '-'))"),
              QStringLiteral("Televenda/0/2/3/31/41/44/Dorvale/0/-"));
    EXPECT_EQ(campo(f, "PessoaPassageiro_Nome") + QLatin1Char('/') + campo(f, "PessoaPassageiro_CPFCNPJ"),
              QStringLiteral("PEDRO ALVES/") + telaAlpTeste::SCpfPedro);
    EXPECT_EQ(mensagens.erros, QStringList());

    // A new one cancelled leaves the screen empty.
    f->navMestreNovoClick();
    f->dsMestre->Cancel();
    EXPECT_TRUE(f->dsMestre->IsEmpty());
}

TEST_F(TeleVendaTest, TheClientsEMailIsThePersonsAndItsChangeIsWrittenAtOnce)
{
    kyforms::Mensagens mensagens;
    // The person gets two different addresses, so that the check after the change can tell that
    // eMailWeb was left alone.
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'jose@exemplo.com.br', eMailWeb = 'web@exemplo.com.br'"
                         " WHERE Id = 41")});
    TFAlpTeleVenda* f = tela();
    // With no tele-sale on the screen there is no client whose address could be changed, so the
    // button is refused.
    EXPECT_EQ(Erro([&] { f->edtPessoa_eMail_ClienteButtonClick(); }), televenda::SFaltaRegistroPrincipal);
    f->navMestreNovoClick();
    EXPECT_TRUE(f->EmInclusao());
    EXPECT_EQ(f->ClienteId(), 0);
    digitar(f, "Pessoa_CPFCNPJ_Cliente", QStringLiteral("12345678909"));
    EXPECT_EQ(f->ClienteId(), 41);
    EXPECT_EQ(f->ClienteEmail(), QStringLiteral("jose@exemplo.com.br"));
    // The person's row is changed while the tele-sale is still being inserted, so the new address
    // does not wait for the tele-sale to be saved.
    f->AtualizarClienteEmail(QStringLiteral(" novo@exemplo.com.br "));
    EXPECT_EQ(f->ClienteEmail(), QStringLiteral("novo@exemplo.com.br"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Email, eMailWeb) FROM Pessoa WHERE Id = 41")),
              QStringLiteral("novo@exemplo.com.br/web@exemplo.com.br"));
    // Cleared, the client takes its e-mail with it.
    digitar(f, "Pessoa_CPFCNPJ_Cliente", QString());
    EXPECT_EQ(f->ClienteEmail(), QString());
    f->dsMestre->Cancel();

    // A saved tele-sale shows the person's e-mail as it is now.
    const int id = televenda();
    // The address is changed behind the tele-sale's back after it was saved; the screen must read
    // it from the person and not from a copy kept with the tele-sale.
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'outro@exemplo.com.br' WHERE Id = 41")});
    f->Abrir(id);
    EXPECT_FALSE(f->EmInclusao());
    EXPECT_EQ(f->ClienteEmail(), QStringLiteral("outro@exemplo.com.br"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TeleVendaTest, TheCollectorIsARegisteredPersonByCPFAndAnElderlyOneOfAge)
{
    // No is the standing answer to the offer to register an unknown person, so the registration
    // screen is not opened in this test.
    kyforms::Mensagens mensagens(mrNo); // "Pessoa não cadastrada..."
    // Has a registered collector and a typed name as well, to show that the two are kept apart
    // until a new collector is chosen.
    const int id = televenda(valores({{"Pessoa_Nome_Destino", "'DIGITADO'"}}));
    const int idoso = televenda(valores({{"Idoso", "1"}}));
    TFAlpTeleVenda* f = tela(id);
    // Puts the collector's four fields into one text, so that id, name, CPF and typed name are
    // checked together; "///" means that all four are empty.
    const auto coletor = [&] {
        return QStringList{campo(f, "PessoaPassageiro_Id"), campo(f, "PessoaPassageiro_Nome"),
                           campo(f, "PessoaPassageiro_CPFCNPJ"), campo(f, "PessoaPassageiro_NomeAlp")}
            .join(QLatin1Char('/'));
    };
    EXPECT_EQ(coletor(), QStringLiteral("41/JOSÉ DA SILVA/") + telaAlpTeste::SCpfJose + QStringLiteral("/DIGITADO"));
    // The message shows the digits alone: the dots and the dash are taken out before the number is
    // checked.
    EXPECT_EQ(Erro([&] { digitar(f, "PessoaPassageiro_CPFCNPJ", QStringLiteral("123.456.789-00")); }),
              QStringLiteral("Número de CPF inválido: 12345678900"));
    // Nobody registered: the collector stays who it was.
    EXPECT_EQ(Erro([&] { digitar(f, "PessoaPassageiro_CPFCNPJ", telaAlpTeste::SCpfLivre); }), std::nullopt);
    EXPECT_EQ(mensagens.textos, QStringList{televenda::SPerguntaCadastro});
    EXPECT_EQ(coletor(), QStringLiteral("41/JOSÉ DA SILVA/") + telaAlpTeste::SCpfJose + QStringLiteral("/DIGITADO"));
    // A registered one replaces it, the typed collector with it, and is saved.
    digitar(f, "PessoaPassageiro_CPFCNPJ", QStringLiteral("11144477735"));
    // The change is saved by work that is still pending after the typing, so it has to run before
    // the row is read.
    kyforms::Processar();
    EXPECT_EQ(coletor(), QStringLiteral("44/PEDRO ALVES/") + telaAlpTeste::SCpfPedro + QLatin1Char('/'));
    // The typed name is cleared in the database as well, where it becomes null; otherwise two
    // different collectors would stand in the same row.
    EXPECT_EQ(coluna(id, "CONCAT_WS('/', Pessoa_Id_Destino, IFNULL(Pessoa_Nome_Destino, '-'))"),
              QStringLiteral("44/-"));
    // Emptied, there is none.
    digitar(f, "PessoaPassageiro_CPFCNPJ", QString());
    EXPECT_EQ(coletor(), QStringLiteral("///"));
    f->dsMestre->Cancel();
    EXPECT_TRUE(f->dsMestre->IsEmpty());

    // An elderly tele-sale: too young is refused and cleared; nobody registered clears too. (A
    // cancel leaves the screen empty: the tele-sale is opened again.)
    f->Abrir(idoso);
    EXPECT_EQ(Erro([&] { digitar(f, "PessoaPassageiro_CPFCNPJ", telaAlpTeste::SCpfPedro); }), SIdadeIdoso);
    EXPECT_EQ(coletor(), QStringLiteral("///"));
    f->dsMestre->Cancel();
    f->Abrir(idoso);
    // Here an unknown CPF clears the collector, while above, in a tele-sale that is not for an
    // elderly person, the former one stayed. No error is thrown in either case.
    EXPECT_EQ(Erro([&] { digitar(f, "PessoaPassageiro_CPFCNPJ", telaAlpTeste::SCpfLivre); }), std::nullopt);
    EXPECT_TRUE(coletor().startsWith(QStringLiteral("///"))) << "the registered collector cleared";
    f->dsMestre->Cancel();
    f->Abrir(idoso);
    digitar(f, "PessoaPassageiro_CPFCNPJ", telaAlpTeste::SCpfJose);
    kyforms::Processar();
    EXPECT_EQ(coluna(idoso, "Pessoa_Id_Destino"), QStringLiteral("41"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TeleVendaTest, AClosedTeleSaleIsNotChangedAndAPendingOneGoesWithItsLines)
{
    kyforms::Mensagens mensagens;
    TFAlpTeleVenda* f = tela();
    // Opens the tele-sale first and then acts on it, because the guard looks at the record on the
    // screen. An empty result means that nothing was refused.
    const auto recusa = [&](int id, const std::function<void()>& acao) {
        f->Abrir(id);
        return Erro(acao).value_or(QString());
    };
    EXPECT_EQ(recusa(confirmada(), [&] { f->dsMestre->Edit(); }), alpModelo::STelevendaConfirmada);
    EXPECT_EQ(recusa(devolvida(), [&] { f->dsMestre->Edit(); }), alpModelo::STelevendaDevolvida);
    EXPECT_EQ(recusa(confirmada(), [&] { f->dsMestre->Delete(); }), alpModelo::STelevendaConfirmada);
    // Pending, and so free to be changed, but its reservation still holds a seat: the delete is
    // refused for that reason and not for its state.
    const int reservada = televenda();
    reservaDaLinha(linha(reservada));
    EXPECT_EQ(recusa(reservada, [&] { f->dsMestre->Delete(); }), televenda::SDesmarcarReservas);

    const int pendente = televenda();
    const int l = linha(pendente);
    desconto(l, "Recurso", "5");
    EXPECT_EQ(recusa(pendente, [&] { f->dsMestre->Delete(); }), QString());
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    // One query counts what is left of the tele-sale, its lines and the line's discount; the
    // discount is looked up by the line's id, since it has no link of its own to the tele-sale
    // here.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM Alp WHERE Id = :Id),"
                                   " (SELECT COUNT(*) FROM AlpPassagem WHERE ALP_Id = :Id),"
                                   " (SELECT COUNT(*) FROM AlpPassagemDesconto WHERE AlpPassagem_Id = :Linha))"),
                    {{"Id", pendente}, {"Linha", l}}),
              QStringLiteral("0/0/0"));
    // The tele-sale whose delete was refused is still there, so the later delete took nothing but
    // its own record.
    EXPECT_EQ(coluna(reservada, "COUNT(*)"), QStringLiteral("1"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

// Each right on its control: a right that enables leaves its control shown, one that shows keeps
// it hidden without the right.
TEST_F(TeleVendaTest, EachRightSwitchesItsControl)
{
    using Controle = std::variant<QWidget*, QAction*>;
    // Refunded, so that the refund page and its buttons are enabled too.
    TFAlpTeleVenda* f = tela(devolvida());
    struct Caso {
        Controle controle;
        const char* acao;
        bool mostra; // the right shows the control (else it enables it)
        // The state expected once the right is given; a row with false would describe a control
        // that stays disabled for another reason.
        bool ligado;
    } casos[] = {
        {f->mniDevolver, "actDevolverTelevenda", false, true},
        {f->mniDevolucaoPosterior, "actDevolucaoPosteriorTelevenda", true, true},
        {f->mniAlterarOrigem, "actMudarAgenciaEmitenteTelevenda", false, true},
        {f->mniAlterarDestino, "actMudarAgenciaDestinoTelevenda", false, true},
        {f->btnAlterarDataCaixa, "actAlterarDataCaixaTeleVenda", false, true},
        {f->mniVoltarPendente, "actVoltarPendenteTelevenda", false, true},
        {f->mniContestarCompra, "actPermitirMarcarContestada", true, true},
        {f->navItinerariosNovo, "actIncluirItinerarioTelevenda", false, true},
        {f->navPassagemNovo, "actIncluirPassagemTelevenda", false, true},
        {f->btnContraPartidaGerar, "actGerarContraPartidaTelevenda", false, true},
        {f->btnContraPartidaAgenciaEmitente, "actAlterarAgenciaReciboTeleVenda", false, true},
        {f->btnContraPartidaDataOperacao, "actAlterarDataReciboTeleVenda", false, true},
        {f->btnContraPartidaDataCaixa, "actAlterarDataCaixaReciboTeleVenda", false, true},
        {f->btnContraPartidaExcluir, "actExcluirContraPartidaTelevenda", false, true},
        {f->btnDevolucaoAgenciaEmitente, "actAlterarAgenciaEmitenteDevolucaoTelevenda", false, true},
        {f->btnDevolucaoDataCaixa, "actAlterarDataCaixaDevolucaoTelevenda", false, true},
        {f->btnProrrogarValidade, "actProrrogaEntradaTelevenda", false, true},
    };
    // Tells the two kinds of control apart at compile time. For a widget isHidden is asked,
    // because isVisible is also false for one that merely sits on a page not shown at the moment.
    const auto estado = [](const Controle& c) {
        return std::visit(
            [](auto* w) {
                bool visivel;
                if constexpr (std::is_same_v<decltype(w), QAction*>)
                    visivel = w->isVisible();
                else
                    visivel = !w->isHidden();
                return QString::fromLatin1(visivel ? "shown" : "hidden") + QLatin1Char('/')
                       + QString::fromLatin1(w->isEnabled() ? "enabled" : "disabled");
            },
            c);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        // The right is taken away first and then given, with the rights applied after each step,
        // so the control must change in both directions and cannot pass by its initial state.
        direito(c.acao, false);
        f->AplicarPermissoes();
        // For a hidden control it does not matter whether it is enabled as well, so just the first
        // half of the state is compared.
        if (c.mostra)
            EXPECT_TRUE(estado(c.controle).startsWith(QStringLiteral("hidden")));
        else
            EXPECT_EQ(estado(c.controle), QStringLiteral("shown/disabled"));
        direito(c.acao, true);
        f->AplicarPermissoes();
        EXPECT_EQ(estado(c.controle), c.ligado ? QStringLiteral("shown/enabled") : QStringLiteral("shown/disabled"));
    }
    // Lines and tickets are added to a saved tele-sale only.
    f->Abrir(std::nullopt);
    // The rights are all still given from the loop above, so it is the empty screen alone that
    // disables these two buttons.
    EXPECT_FALSE(f->navItinerariosNovo->isEnabled());
    EXPECT_FALSE(f->navPassagemNovo->isEnabled());
}

TEST_F(TeleVendaTest, TheReceiptHistoryAndRefundPrintTheirReportsForTheRightTeleSale)
{
    kyforms::Mensagens mensagens;
    const int pendente = televenda();
    const int fechada = confirmada();
    // The four backslashes of the source reach MySQL as two, which it stores as one. The receipt
    // takes that backslash as a line break and prints upper case, which gives the parameters P1
    // and P2 further down.
    exec({QStringLiteral("INSERT INTO AlpRecebimento (ALP_Id, ComprovanteTEF) VALUES (%1, 'via cliente\\\\valor 10')")
              .arg(fechada)});
    // The variable has the name of the fixture's method and already hides it in its own initial
    // value, so the method must be called through this.
    const int devolvida = this->devolvida();
    TFAlpTeleVenda* f = tela(pendente);
    // Each print has its own condition: the receipt and the history need a confirmed tele-sale,
    // and the refund's print a refunded one. With an empty screen the complaint is about the
    // missing record instead.
    EXPECT_EQ(Erro([&] { f->ImprimirRecibo(); }), SRegistroNaoConfirmado);
    EXPECT_EQ(Erro([&] { f->mniHistoricoClick(); }), SRegistroNaoConfirmado);
    EXPECT_EQ(Erro([&] { f->ImprimirDevolucao(); }), televenda::SNaoDevolvida);
    f->Abrir(std::nullopt);
    EXPECT_EQ(Erro([&] { f->ImprimirRecibo(); }), alpModelo::SNenhumRegistro);

    Janelas janelas;
    // One print is prepared for each of the three reports below, in the order in which they are
    // asked for.
    janelas.imprimir().imprimir().imprimir();
    f->Abrir(fechada);
    f->ImprimirRecibo();
    f->mniHistoricoClick();
    f->Abrir(devolvida);
    f->ImprimirDevolucao();
    kyforms::Processar();
    // The full list is compared, so the order, the report numbers and the tele-sale of each print
    // are all proved; the refusals above must have printed nothing.
    EXPECT_EQ(janelas.impressoes, (QStringList{QStringLiteral("149|Alp_Id=%1|P1=VIA CLIENTE|P2=VALOR 10").arg(fechada),
                                               QStringLiteral("150|Alp_Id=%1").arg(fechada),
                                               QStringLiteral("151|Alp_Id=%1").arg(devolvida)}));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(TeleVendaTest, TheContestIsAskedWrittenAndShown)
{
    kyforms::Mensagens mensagens;
    const int id = confirmada();
    TFAlpTeleVenda* f = tela(id);
    EXPECT_TRUE(f->mniContestarCompra->isVisible());
    mensagens.respostas = {mrYes, mrOk};
    f->mniContestarCompraClick();
    // The field shows the new value without the tele-sale being opened again, and the next line
    // proves that it is in the database too.
    EXPECT_EQ(f->dsMestre->FieldByName("Contestada").DisplayText(), QStringLiteral("SIM"));
    EXPECT_EQ(coluna(id, "Contestada"), QStringLiteral("1"));
    f->mniContestarCompraClick();
    // The second click brings just the last message: an already contested tele-sale is told so
    // without a question.
    EXPECT_EQ(mensagens.textos,
              (QStringList{televenda::SDesejaContestar, SOperacaoConcluida, televenda::SJaContestada}));
    // This right hides the command and does not merely disable it, and it takes effect on the open
    // screen once the rights are applied again.
    direito("actPermitirMarcarContestada", false);
    f->AplicarPermissoes();
    EXPECT_FALSE(f->mniContestarCompra->isVisible());
}

} // namespace
} // namespace televendaTeste
