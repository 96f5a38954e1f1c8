// The contract's life cycle through "Contrato de atendimento à terceiros e parceiros" offscreen,
// with scripted answers and the finance system's stand-in: the type chosen at creation and the
// number within the type (two workstations at once get distinct numbers), approval refused
// without schedule or text and carried out with the others options' data removed, the pending
// check, cancellation (with requisitions, the reason window cancelled, the password), finishing
// and reactivation, back to pending with the titles withdrawn (a refused one listed, the contract
// pending all the same), and the commands following their catalogue actions.

#include "Contratos.h"
#include "uContAtendimentoTerceiros.h"

#include "KyDBCtrls.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "SqlTransaction.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"

#include "financeiro_apoio.h"
#include "KyTravas.h"

#include <QAction>
#include <QRadioButton>

#include <atomic>
#include <thread>

namespace financeiro {
namespace {

using kyforms::Processar;

// Fixture for the contract screen. SetUp gives the operator a known password, makes that operator
// the current user and grants the four commands. Tests insert a contract in a chosen state, open
// the screen on it, queue the dialog answers and call the command handlers directly. Results are
// read both from the screen's record and from the table, since the two can differ.
class Contratos : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        // The stored hash matches the password that the cancellation test types later.
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :Hash WHERE IdUser = 1"),
             {{"Hash", GerarHashSenha(QStringLiteral("Senha1234"))}});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        controle.CurrentUser = TUserDef{1, 0, QStringLiteral("ZZ OPERADOR"), QStringLiteral("ZZ"), QString(), false};
        // Registers the address of a fixture member as the user control, so it has to be withdrawn
        // before the fixture is destroyed.
        SetUserControl(&controle);
        for (const char* a : {"actAprovarContTerceiros", "actCancelarContTerceiros", "actFinalizarContTerceiros",
                              "actVoltarPendenteContTerceiros"})
            kyforms::Direito(a, true);
    }
    void TearDown() override
    {
        // The base teardown goes first, with the user control still registered; the pointer is
        // cleared afterwards so that it does not outlive the member.
        FinanceiroTeste::TearDown();
        SetUserControl(nullptr);
    }

    // A positive id narrows the screen to that contract. Zero leaves the screen's own filter
    // alone, for tests that create contracts or look just at the commands.
    TFContAtendimentoTerceiros* Abrir(int contrato)
    {
        TFContAtendimentoTerceiros* f = ExibirContAtendimentoTerceiros();
        if (contrato > 0)
            f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
        return f;
    }
    // Reads the value the screen holds in memory, which may lag behind the table; Situacao asks
    // the database instead.
    static QString Campo(TFContAtendimentoTerceiros* f, const char* campo)
    {
        return f->dsMestre->FieldByName(QLatin1String(campo)).AsString();
    }
    static QString Situacao(int contrato)
    {
        return Texto(QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :Id"), {{"Id", contrato}});
    }
    // The choice of the type of a new contract answered with that option (-1: cancelled).
    static void EscolherTipo(int opcao)
    {
        // Queue this before Append, which opens the dialog. Option 0 creates a Terceiros contract
        // and option 1 a Vendas Parceiros one.
        whenModal([opcao](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (opcao >= 0) {
                d->findChildren<QRadioButton*>().at(opcao)->click();
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            } else {
                d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            }
            Processar();
            // Closes the dialog if the click did not, so the modal loop cannot hang the test.
            closeIfOpen(*d);
        });
    }
    // The reason window answered with the reason (empty: cancelled), then the password window
    // with the password when one is given.
    static void Responder(const QString& motivo, const QString& senha = QString())
    {
        // Each call serves one command. With an empty reason the first window is cancelled and the
        // password argument is not used.
        whenModal([motivo, senha](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (motivo.isEmpty()) {
                d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            } else {
                // Null and empty differ here: a null password means no second window is expected,
                // while an empty one that is not null has that window opened and cancelled.
                if (!senha.isNull())
                    whenModal(
                        [senha](QWidget* s) {
                            auto* conf = qobject_cast<TFConfSenhaDlg*>(s);
                            ASSERT_NE(conf, nullptr);
                            conf->edtSenha->setText(senha);
                            // The result is set directly, without clicking a button, so the window
                            // closes with exactly the outcome the test wants.
                            conf->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
                            Processar();
                            closeIfOpen(*conf);
                        },
                        d);
                // The password handler is already queued at this point, because that window can
                // open while the click on OK is still being handled.
                d->findChild<QLineEdit*>()->setText(motivo);
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            }
            Processar();
            closeIfOpen(*d);
        });
    }

    // Kept as a member because the registered pointer must stay valid from SetUp to the end of
    // TearDown.
    TKyUserControl controle;
};

// Checks the calculation alone, with no fixture and no database.
TEST(TotalContrato, Tabela)
{
    // Surcharge and discount are percentages, both taken on the subtotal: 1000 with 10 and 5 is
    // 1000 + 100 - 50 = 1050, where applying one after the other would give 1045. A subtotal of
    // zero or less gives a total of zero. In the rounding case 0.10 with 5 percent is 0.105, which
    // becomes 0.11.
    const struct {
        const char *subtotal, *acrescimo, *desconto, *total;
    } casos[] = {
        {"0", "10", "0", "0"},
        {"-5", "0", "0", "0"},
        {"1000", "10", "5", "1050.00"},
        // Surcharge and discount kept at 4 decimals, the total rounded once, halves away from zero.
        {"333.33", "1.5", "0", "338.33"},
        {"0.10", "5", "0", "0.11"},
        {"100.00", "0", "100", "0"},
    };
    for (const auto& c : casos) {
        // Names the failing row by its subtotal in the output.
        SCOPED_TRACE(c.subtotal);
        EXPECT_EQ(CalcularTotalContrato(moeda(c.subtotal), moeda(c.acrescimo), moeda(c.desconto)), moeda(c.total));
    }
}

// Creates three contracts of two types and checks type, number, history and totals. Creation order
// matters, since the expected numbers and the list sorted by Id follow from it.
TEST_F(Contratos, NovoContratoTipoENumeroPorTipo)
{
    TFContAtendimentoTerceiros* f = Abrir(0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Contrato de atendimento à terceiros e parceiros"));
    QStringList paginas;
    for (WizardPage* p : f->Assistente->pages())
        paginas << p->title();
    EXPECT_EQ(paginas.join(QLatin1Char(',')), QStringLiteral("Principal,Faturamento,Contrato"));

    // Cancelling the choice of the type leaves no record.
    EscolherTipo(-1);
    f->dsMestre->Append();
    // Back in browse with no rows: the cancelled dialog stopped the Append itself, not just the
    // later Post.
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(f->dsMestre->IsEmpty());

    // Creates one contract as a user would: type, section, customer, save. It returns the new Id
    // and leaves that contract as the current record.
    const auto novo = [&](int opcao) {
        EscolherTipo(opcao);
        f->dsMestre->Append();
        EXPECT_EQ(Campo(f, "Empresa_Codigo"), QString()) << "no section look-up on this screen";
        // The company code is empty after Append and reads 00001 once section 1 has been entered
        // and the record posted.
        f->dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("1"));
        f->dsMestre->FieldByName(QStringLiteral("Cliente_Id")).setText(QString::number(kCliente));
        f->dsMestre->Post();
        return f->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    };
    // The Vendas Parceiros contract comes first and takes number 0, yet the first Terceiros one
    // also gets 0, so each type has its own count.
    const int parceiros = novo(1);
    EXPECT_EQ(Campo(f, "Tipo") + QLatin1Char(' ') + Campo(f, "Numero") + QLatin1Char(' ') + Campo(f, "Empresa_Codigo")
                  + QLatin1Char(' ') + Campo(f, "StatusContrato"),
              QStringLiteral("Vendas Parceiros 0 00001 Pendente"));
    novo(0);
    const int segundo = novo(0);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TipoContrato, ' ', Numero) FROM Contrato ORDER BY Id")),
              QStringLiteral("Vendas Parceiros 0|Terceiros 0|Terceiros 1"));
    // The number is given by the program, not typed, and still has to appear in the history.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Contrato'"
                                    " AND Atributo = 'Numero' AND Chave = :Id AND Valor = '1'"),
                     {{"Id", segundo}}),
              1);
    // The standard number is a digit for the type, a point and the number within the type: 3.0
    // here and 2.1 for the second Terceiros contract.
    EXPECT_EQ(NumeroPadraoContrato(C(), parceiros), QStringLiteral("3.0"));
    // The screen's total is the subtotal itself; the contract total takes surcharge and discount.
    f->dsMestre->Edit();
    f->dsMestre->FieldByName(QStringLiteral("SubTotal")).setAsCurrency(Currency(1000));
    f->dsMestre->FieldByName(QStringLiteral("Acrescimo")).setAsCurrency(Currency(10));
    f->dsMestre->FieldByName(QStringLiteral("Desconto")).setAsCurrency(Currency(5));
    f->dsMestre->Post();
    // Total stays at 1000 while the calculated contract total is 1000 + 100 - 50 = 1050.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Total")).AsCurrency(), Currency(1000));
    EXPECT_EQ(f->CalcularTotalContrato(), Currency(1050));
    EXPECT_EQ(NumeroPadraoContrato(C(), segundo), QStringLiteral("2.1"));
}

// Numbers two contracts of the same type in overlapping transactions. The second has to wait for
// the first to commit and then take the next number.
TEST_F(Contratos, TwoWorkstationsNumberAtOnce)
{
    // Two separate connections are needed, because a transaction does not wait for its own locks.
    auto a = KyTestDb::instance().connect();
    auto b = KyTestDb::instance().connect();
    // With READ COMMITTED each statement sees what has been committed by then, so after the wait
    // the second can see the first's number.
    for (SqlConnection* c : {a.get(), b.get()})
        c->ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // Inserts a contract without a number and returns its Id, which is read from the same
    // connection because last insert ids are kept per connection.
    const auto inserir = [](SqlConnection& c, const QString& tipo = STipoTerceiros) {
        KyExecSQL(c, QStringLiteral("INSERT INTO Contrato (TipoContrato, StatusContrato) VALUES (:Tipo, 'Pendente')"),
                  {{"Tipo", tipo}});
        return int(c.LastInsertId());
    };
    a->StartTransaction();
    // The transaction stays open after this, so its lock is still held when the thread starts.
    const std::int64_t primeiro = NumerarContrato(*a, inserir(*a), STipoTerceiros);
    // Starts at -1, which is not an expected number, so a thread that never got one fails the
    // final check.
    std::int64_t segundo = -1;
    std::atomic<bool> pronto = false;
    std::thread outra([&] {
        b->StartTransaction();
        segundo = NumerarContrato(*b, inserir(*b), STipoTerceiros);
        b->Commit();
        pronto = true;
    });
    // An EXPECT and not an ASSERT: returning here would destroy a thread not yet joined, which
    // ends the whole program, and the first transaction would not be committed.
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits for the first's numbering lock";
    EXPECT_FALSE(pronto);
    a->Commit();
    // The join comes before segundo is read. That variable is not atomic, and the join is what
    // makes the thread's write visible here.
    outra.join();
    EXPECT_EQ(primeiro, 0);
    EXPECT_EQ(segundo, 1);
    // Two Terceiros contracts exist by now, but the first of another type still gets 0.
    EXPECT_EQ(NumerarContrato(C(), inserir(C(), STipoViagemEspecial), STipoViagemEspecial), 0)
        << "numbers count per type";
}

// Goes through the approval checks in order, meeting one requirement at a time: billing option,
// payment plan and document type, then contract text. It ends with the approval and the lock it
// puts on the record.
TEST_F(Contratos, AprovacaoPedeFaturamentoETexto)
{
    const int contrato = Contrato(STipoTerceiros, SContratoPendente, 0);
    Exec(QStringLiteral("INSERT INTO FatDataFixa (Contrato_Id, DataFaturamento) VALUES (:C, '2026-05-01')"),
         {{"C", contrato}});
    // This row belongs to another billing option than the fixed date and is there to be removed by
    // the approval.
    Exec(QStringLiteral("INSERT INTO FatDiaMes (Contrato_Id, Dia) VALUES (:C, 10)"), {{"C", contrato}});
    // Backslashes are halved twice, by C++ and then by MySQL: four in the source are stored as
    // one. Template 5 is of the contract's type and template 6 is not.
    Exec(QStringLiteral(
        "INSERT INTO ModeloContrato (Id, Descricao, Tipo, Contrato) VALUES"
        " (5, 'SERVIÇOS', 'Terceiros', '{\\\\rtf1 Contrato <<<1.1.Numero_Contrato>>> de <<<1.3.2.Nome>>>}'),"
        " (6, 'PARCEIROS', 'Vendas Parceiros', '{\\\\rtf1 Parceiro}')"));
    // The option a new contract starts with matches none: refused even with dates listed.
    Exec(QStringLiteral("UPDATE Contrato SET OpcaoFaturamento = 'Data Fixa' WHERE Id = :C"), {{"C", contrato}});
    TFContAtendimentoTerceiros* f = Abrir(contrato);
    kyforms::Mensagens mensagens(mrYes);
    // The value differs from the accepted one in a single letter's case, Data Fixa against Data
    // fixa, and that is enough for the refusal.
    EXPECT_EQ(Campo(f, "OpcaoFaturamento"), QStringLiteral("Data Fixa"));
    EXPECT_EQ(Erro([&] { f->mniAprovarContratoClick(); }), SMsgFaturamentoAusente);
    // The ten days belong to another option as well, and should be gone after the approval.
    Exec(QStringLiteral("UPDATE Contrato SET OpcaoFaturamento = 'Data fixa', DiasFatRequisicao = 10 WHERE Id = :C"),
         {{"C", contrato}});
    // The table was changed behind the screen, so its record has to be read again.
    f->dsMestre->RefreshRecord();
    EXPECT_EQ(Erro([&] { f->mniAprovarContratoClick(); }), SMsgFaturamentoAusente) << "no plan nor document type";
    f->dsMestre->Edit();
    f->dsMestre->FieldByName(QStringLiteral("PlanoPagto_Id")).setText(QString::number(kPlano));
    f->dsMestre->FieldByName(QStringLiteral("TipoDocumento_Id")).setText(QString::number(kBoleto));
    f->dsMestre->Post();
    EXPECT_EQ(Erro([&] { f->mniAprovarContratoClick(); }),
              QStringLiteral("É necessária a geração do texto do contrato a partir do modelo."));

    // Only the templates of the contract's own type.
    f->edtModeloContrato_Id->setText(QStringLiteral("6"));
    EXPECT_EQ(Erro([&] { f->edtModeloContrato_IdValidate(); }),
              QStringLiteral("Modelo de contrato não cadastrado ou indisponível: 6"));
    EXPECT_EQ(f->edtModeloContrato_Id->Text(), QString());
    f->edtModeloContrato_Id->setText(QStringLiteral("5"));
    // Setting the text from code is followed by an explicit call to the validation, which fills in
    // the description and merges the template into the contract.
    f->edtModeloContrato_IdValidate();
    EXPECT_EQ(f->edtModeloContrato_Descricao->Text(), QStringLiteral("SERVIÇOS"));
    // The marks are replaced by the contract number and the customer's name. Braces inside the
    // name are escaped, because bare ones would be read as RTF groups.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Contrato FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              QStringLiteral("{\\rtf1 Contrato 0 de TURISMO SERRA \\{ALTA\\} LTDA.}"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << "an empty text is merged without asking";

    // "Não" to the approval still removes the other options' data.
    mensagens.respostas = {mrNo};
    f->mniAprovarContratoClick();
    EXPECT_EQ(Situacao(contrato), SContratoPendente);
    // One figure covers both removals. Before the click it would be 1 * 10 + 10 = 20, and it is 0
    // when the row and the days are both gone.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FatDiaMes")) * 10
                  + Contar(QStringLiteral("SELECT DiasFatRequisicao FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              0);
    f->mniAprovarContratoClick();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Confirma a aprovação deste registro?"));
    // Status, user and approval time are compared as one string; the final 1 says that the time
    // lies within the last minute.
    EXPECT_EQ(Campo(f, "StatusContrato") + QLatin1Char(' ') + Campo(f, "NomeUsuario") + QLatin1Char(' ')
                  + QString::number(Contar(QStringLiteral("SELECT AprovadoEm >= NOW() - INTERVAL 1 MINUTE FROM Contrato"
                                                          " WHERE Id = :C"),
                                           {{"C", contrato}})),
              QStringLiteral("Aprovado ZZ OPERADOR 1"));
    // The dates of the option in use survive the clean-up.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FatDataFixa")), 1);

    // Approved: neither the contract nor its schedule change.
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
    f->Assistente->setActivePage(f->pagFaturamento);
    EXPECT_EQ(Erro([&] { f->dsFatDataFixa->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
}

TEST_F(Contratos, VerificacaoPendenteReleOContrato)
{
    const int contrato = Contrato(STipoTerceiros, SContratoPendente, 0);
    // The screen has to load the contract before the update below, so that its copy still says
    // Pendente when Edit is called.
    TFContAtendimentoTerceiros* f = Abrir(contrato);
    // Another workstation approved it after it was loaded.
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", contrato}});
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
    // The refused Edit also brought the screen's copy up to date.
    EXPECT_EQ(Campo(f, "StatusContrato"), SContratoAprovado);
}

// Takes one approved contract through refusals, finishing, reactivation and cancellation. The
// steps build on each other: each note is added to the previous text, and the history count at the
// end covers them all.
TEST_F(Contratos, CancelamentoFinalizacaoEReativacao)
{
    const int pendente = Contrato(STipoTerceiros, SContratoPendente, 0);
    const int aprovado = Contrato(STipoTerceiros, SContratoAprovado, 1);
    Exec(QStringLiteral("UPDATE Contrato SET Obs = 'anterior' WHERE Id = :C"), {{"C", aprovado}});
    kyforms::Mensagens mensagens(mrYes);
    TFContAtendimentoTerceiros* f = Abrir(pendente);
    EXPECT_EQ(Erro([&] { f->mniCancelarContratoClick(); }), QStringLiteral("Este registro ainda está pendente."));
    EXPECT_EQ(Erro([&] { f->mniFinalizarContratoClick(); }), QStringLiteral("Este registro ainda está pendente."));
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), QStringLiteral("Este registro ainda está pendente."));

    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(aprovado));
    // A single requisition is enough to block the cancellation; it is deleted afterwards so that
    // the test can go on.
    Exec(QStringLiteral("INSERT INTO Requisicao (Contrato_Id, Numero) VALUES (:C, '1')"), {{"C", aprovado}});
    EXPECT_EQ(
        Erro([&] { f->mniCancelarContratoClick(); }),
        QStringLiteral("Não é possivel cancelar contratos com requisições emitidas, utilize \"Finalizar Contrato\"!"));
    Exec(QStringLiteral("DELETE FROM Requisicao"));
    // The reason window cancelled, then the password not confirmed: nothing changes.
    Responder(QString());
    f->mniCancelarContratoClick();
    Responder(QStringLiteral("DESISTÊNCIA"), QStringLiteral(""));
    f->mniCancelarContratoClick();
    // Status comes from the table and the note from the screen, so neither may have moved.
    EXPECT_EQ(Situacao(aprovado) + QLatin1Char(' ') + Campo(f, "Obs"), QStringLiteral("Aprovado anterior"));

    // Finished with its note, then reactivated.
    Responder(QStringLiteral("FIM DO SERVIÇO"));
    f->mniFinalizarContratoClick();
    // The date comes from the database server, already in the format used by the notes.
    const QString hoje = Texto(QStringLiteral("SELECT DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y')"));
    EXPECT_EQ(Campo(f, "StatusContrato"), SContratoFinalizado);
    // The new note goes in front of the old text, separated by a carriage return.
    EXPECT_EQ(Campo(f, "Obs"), hoje + QStringLiteral(" Contrato finalizado - FIM DO SERVIÇO\ranterior"));
    EXPECT_EQ(Erro([&] { f->mniCancelarContratoClick(); }), QStringLiteral("Este registro já foi finalizado."));
    // The same command reactivates a finished contract. It asks for confirmation and no reason, so
    // no reason window is queued.
    f->mniFinalizarContratoClick();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Confirma a reativação deste contrato?"));
    EXPECT_EQ(Campo(f, "StatusContrato"), SContratoAprovado);

    // Cancelled with the reason and the password.
    Responder(QStringLiteral("DESISTÊNCIA"), QStringLiteral("Senha1234"));
    f->mniCancelarContratoClick();
    EXPECT_EQ(Campo(f, "StatusContrato"), SContratoCancelado);
    // Newest note first. The reactivation left no note, so the cancellation stands directly before
    // the finishing one.
    EXPECT_EQ(Campo(f, "Obs"), hoje + QStringLiteral(" Contrato cancelamento - DESISTÊNCIA\r\r\n") + hoje
                                   + QStringLiteral(" Contrato finalizado - FIM DO SERVIÇO\ranterior"));
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), QStringLiteral("Este registro já foi cancelado."));
    // Three status changes: finished, approved again and cancelled. The refused and abandoned
    // attempts add nothing.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Contrato'"
                                    " AND Atributo = 'StatusContrato' AND Chave = :C"),
                     {{"C", aprovado}}),
              3);
}

// Withdraws a contract's titles from the finance system when one of them is refused there. The
// contract still goes back to pending, and the refusal is shown and logged.
TEST_F(Contratos, VoltarPendenteRetiraOsTitulosDoFinanceiro)
{
    const int contrato = Contrato(STipoTerceiros, SContratoAprovado, 4);
    Titulo(contrato, QStringLiteral("2.4-1"), "100.00");
    Titulo(contrato, QStringLiteral("2.4-2"), "100.00");
    // The third title is created with a final 0, unlike the others. It is expected to stay out of
    // the withdrawal: no call for it, and its flag still 1.
    Titulo(contrato, QStringLiteral("2.4-3"), "100.00", "2026-06-10", 0);
    Exec(QStringLiteral("UPDATE ContaReceber SET EnviadoZark = 1"));
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '2.4-2', 'Título já liquidado')"));
    kyforms::Mensagens mensagens(mrYes);
    TFContAtendimentoTerceiros* f = Abrir(contrato);
    QString lista;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConsultaDlg*>(w);
        ASSERT_NE(d, nullptr);
        // The rows are copied into a string while the dialog is open, since the test cannot look
        // into it once it has closed.
        DataSet* ds = d->DataSource->DataSet();
        lista = d->windowTitle() + QLatin1Char(':');
        for (ds->First(); !ds->Eof(); ds->Next())
            lista += QLatin1Char(' ') + ds->FieldByName(QStringLiteral("Titulo")).AsString() + QStringLiteral(" - ")
                     + ds->FieldByName(QStringLiteral("Mensagem")).AsString();
        d->setModalResult(mrCancel);
        Processar();
        closeIfOpen(*d);
    });
    f->mniVoltarPendenteClick();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Voltar este registro pendente?"));
    EXPECT_EQ(Campo(f, "StatusContrato") + QLatin1Char(' ') + Situacao(contrato), QStringLiteral("Pendente Pendente"));
    // The refusal of the second title does not stop it from being sent: both calls are recorded,
    // in title order.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao) FROM Chamada ORDER BY Id")),
              QStringLiteral("2.4-1 E|2.4-2 E"));
    // The flag drops to 0 for the accepted title and stays 1 for the refused one.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', EnviadoZark) FROM ContaReceber ORDER BY Id")),
              QStringLiteral("2.4-1=0|2.4-2=1|2.4-3=1"));
    EXPECT_EQ(lista, QStringLiteral("Erro ao enviar os títulos ao Zark: 2.4-2 - Título já liquidado"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Sistema, ' ', Mensagem) FROM LogSistema")),
              QStringLiteral("Vizo Título já liquidado"));
}

// Shows the two ways a command is held back: a hidden action hides it, while a missing right
// leaves it visible but disabled.
TEST_F(Contratos, ComandosSeguemAsAcoes)
{
    kyforms::Direito("actCancelarContTerceiros", false);
    // Both changes are made before the screen opens, so its commands start out with them.
    Dm().ActionList.Action(QStringLiteral("actAprovarContTerceiros"))->setVisible(false);
    TFContAtendimentoTerceiros* f = Abrir(0);
    EXPECT_FALSE(f->mniAprovarContrato->isVisible());
    EXPECT_TRUE(f->mniCancelarContrato->isVisible());
    EXPECT_FALSE(f->mniCancelarContrato->isEnabled());
    // The command left untouched is the control case, both visible and enabled.
    EXPECT_TRUE(f->mniFinalizarContrato->isVisible() && f->mniFinalizarContrato->isEnabled());
    EXPECT_EQ(f->mniAprovarContrato->shortcut(), QKeySequence(Qt::Key_F9));
}

} // namespace
} // namespace financeiro
