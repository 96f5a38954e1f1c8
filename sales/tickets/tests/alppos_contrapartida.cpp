// The voucher's counter-entry on the private server: its checks in their order (again inside the
// write), the computerised one with only that kind offered while the stock's printed-form picker
// is not in the program, the manual one with its date rules and its form checked against the
// destination agency, nothing written by a refusal, and the deletion with its refusals, its audit
// rows and a failure that leaves both rows.

#include "alppos_apoio.h"

#include "Formats.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

namespace alpPosTeste {
namespace contraPartida {

using namespace alpModelo;

// The tests compare these texts character for character with what the calls raise, \r breaks
// included, so a wording changed on one side only makes them fail.
const QString SNaoConfirmada = QStringLiteral(
    "Esta Alp não esta confirmada,\ré necessário confirmar primeiro\rpara depois efetuar a contra partida.");
const QString SJaEmitida = QStringLiteral("A contra partida desta Alp ja foi emitida.");
const QString SPendentes = QStringLiteral("Existem itinerários pendentes nesta ALP.");
const QString SDataMaior = QStringLiteral("Data de operação não pode ser maior do que a data atual.");
const QString SDataMenor = QStringLiteral("A data da contra partida não pode ser menor do que a data da ALP.");
const QString SNoCaixaExcluir = QStringLiteral("Essa contra partida possui data caixa.\rNão pode ser excluida.");

// The stock subsystem's printed-form picker as the program registers it: here it hands back the
// form the test chose (or is cancelled), and counts its calls.
class Seletor : public ISelecionarImpresso {
public:
    // The counter is borrowed, not owned: it points at the fixture's field, so the picker must not
    // stay registered after the fixture is gone.
    Seletor(int Numero, int* Chamadas) : numero(Numero), chamadas(Chamadas) {}
    // A number of zero or less plays the user cancelling: the call returns false and leaves
    // Impresso as it came.
    bool SelecionarImpresso(TImpresso& Impresso) override
    {
        // The call is counted before the cancel test, so a cancelled pick counts too, and a count
        // of 0 proves that the picker was not opened at all.
        ++*chamadas;
        if (numero <= 0)
            return false;
        // The model and series codes must match the rows SetUp inserts. Only the number varies,
        // and it alone decides which of the three individual forms is meant.
        Impresso.Empresa_Codigo = QStringLiteral("00001");
        Impresso.Modelo_Codigo = QStringLiteral("CP");
        Impresso.Serie_Codigo = QStringLiteral("A");
        Impresso.Bilhete_Numero = numero;
        return true;
    }
    int numero;
    int* chamadas;
};

// Each test starts with a manual form product, three individual forms in different states and no
// picker registered. Whether a test calls seletor() decides if the manual kind is on offer.
class ContraPartidaTest : public PosVendaTest {
protected:
    // The rows below refer to company 10 and to sections 2 and 3 without inserting them, so the
    // base SetUp has to run first.
    void SetUp() override
    {
        PosVendaTest::SetUp();
        // Each individual form has an id equal to its number, which lets the tests pass 21 to the
        // picker as a number and to utilizado() as an id. All three lie inside the product's range
        // of 1 to 100.
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'CP')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'Contra partida manual', 'Impresso', 1, 10)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                " NumeroFinal, Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                " (1, 1, 1, 1, 100, 'Alp', 'Normal', 0, 0)"),
            // Held by the destination agency 0003, by the issuing agency 0002, and one already used.
            QStringLiteral("INSERT INTO ProdutoIndividual (Id, Produto_Id, Numero, Seccionamento_Id, Utilizado) VALUES"
                           " (21, 1, 21, 3, 0), (22, 1, 22, 2, 0), (23, 1, 23, 3, 1)"),
        });
    }

    void TearDown() override
    {
        // The registration outlives a test unless it is removed. Left in place, it would offer the
        // manual kind to the next test and would hold a pointer to this fixture's counter.
        TServico<ISelecionarImpresso>::Remover();
        PosVendaTest::TearDown();
    }

    // A test may call this repeatedly, as the loop over forms 22, 23 and 0 does; each case there
    // relies on the latest number being the one handed back.
    void seletor(int Numero) { TServico<ISelecionarImpresso>::Registrar(std::make_unique<Seletor>(Numero, &chamadas)); }

    // A confirmed voucher of kind "Agência" with a line of one ticket, issued.
    int pronta(const alpTeste::Colunas& valores = {})
    {
        // The values are pieces of SQL, which is why texts carry their own quotes and a caller can
        // pass an expression such as DATE_SUB(...).
        alpTeste::Colunas c = {{QStringLiteral("Tipo"), QStringLiteral("'Agência'")},
                               {QStringLiteral("Confirmada"), QStringLiteral("1")},
                               {QStringLiteral("Numero"), QStringLiteral("5")}};
        // Inserting an existing key replaces its value, so a caller's {"Confirmada", "0"} wins
        // over the default of 1 above.
        for (auto it = valores.begin(); it != valores.end(); ++it)
            c.insert(it.key(), it.value());
        const int id = alp(c);
        linhas[id] = linha(id, {{"Tarifa", "80"}});
        // The counter goes up before use: the first ticket is 801, and proximo keeps the number of
        // the last ticket made, which the cancelled-ticket case relies on.
        emitida(linhas[id], bilhete(++proximo));
        return id;
    }

    // Returns the counter-entry as one text, with the manual row's form and user at the end.
    // CONCAT_WS skips nulls, so the two columns of the optional row become '-' to keep their
    // places. The comparison with CURRENT_DATE yields 1 when the row was registered today.
    QString contraPartida(int Alp_Id)
    {
        return lista(QStringLiteral(R"(
            SELECT CONCAT_WS('/', Cp.Informatizada, Cp.DataOperacao, Cp.Pessoa_Id_AgenteEmitente,
                             Cp.Seccionamento_Id_AgenciaEmitente, Cp.DataRegistro = CURRENT_DATE,
                             IFNULL(Manual.ProdutoIndividual_Id, '-'), IFNULL(Manual.Usuario_Id_Confirmacao, '-'))
              FROM AlpContraPartida AS Cp
              LEFT JOIN AlpContraPartidaManual AS Manual ON Manual.ALPContraPartida_Id = Cp.Id
             WHERE Cp.ALP_Id = :Id)"),
                     {{"Id", Alp_Id}});
    }
    int utilizado(int Form)
    {
        return numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Id = %1").arg(Form));
    }

    // This is the test program's own day, while the expected rows use the server's CURRENT_DATE,
    // so both clocks have to be on the same date.
    static QString hoje(int dias = 0) { return DateToStr(TDateTime::today().addDays(dias)); }

    QMap<int, int> linhas;
    int proximo = 800;
    int chamadas = 0;
};

// Several cases break two rules at once, and the message that comes out shows which check runs
// first: refund, then confirmation, then an existing counter-entry, then pending lines.
TEST_F(ContraPartidaTest, TheChecksInTheirOrderAreRunAgainInTheWrite)
{
    struct Caso {
        // montar is run inside the loop, not when the table is built, so each voucher is created
        // just before its own checks.
        const char* nome;
        std::function<int()> montar;
        QString erro;
    };
    const Caso casos[] = {
        {"refunded and pending",
         [&] {
             // This voucher is both unconfirmed and refunded; getting SDevolvida shows that the
             // refund is looked at before the confirmation.
             const int a = pronta({{"Confirmada", "0"}});
             inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(a));
             return a;
         },
         SDevolvida},
        {"pending",
         [&] {
             return pronta({{"Confirmada", "0"}});
         },
         SNaoConfirmada},
        {"a counter-entry already, and a pending line",
         [&] {
             const int a = pronta();
             // The second line has no ticket and would give SPendentes by itself, so SJaEmitida
             // proves that the existing counter-entry is checked earlier.
             linha(a);
             inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (%1)").arg(a));
             return a;
         },
         SJaEmitida},
        {"a line of two with one issued",
         [&] {
             const int a = pronta();
             // One ticket was issued by pronta(), so raising the quantity to 2 leaves one of the
             // two pending.
             exec({QStringLiteral("UPDATE AlpPassagem SET Quantidade = 2 WHERE Id = %1").arg(linhas[a])});
             return a;
         },
         SPendentes},
        {"an Internet voucher's line whose ticket was cancelled",
         [&] {
             const int a = pronta({{"Tipo", "'Internet'"}});
             // proximo still holds the number of the ticket pronta() has just issued. Once its
             // situation is 'C' it no longer covers the line, which becomes pending again.
             exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = %1").arg(proximo)});
             return a;
         },
         SPendentes},
        {"a remittance's line is never pending",
         [&] {
             const int a = pronta({{"Tipo", "'Remessa'"}});
             // Three tickets with none issued would be refused for the kind "Agência"; here the
             // kind 'Remessa' alone lets the voucher through.
             linha(a, {{"Quantidade", "3"}});
             return a;
         },
         QString()},
        {"every ticket issued", [&] { return pronta(); }, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.montar();
        // The check is first called alone on the voucher as read, then the write is called
        // directly, which must refuse with the same text without relying on the caller having
        // checked.
        EXPECT_EQ(erroDe([&] { VerificarContraPartidaAlp(LerAlp(dm.Connection, id)); }), c.erro);
        const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida"));
        EXPECT_EQ(erroDe([&] { GravarContraPartidaAlp(id, {}); }), c.erro);
        // The count is relative to the one taken just before, because rows pile up over the cases
        // and one case inserts its own. An accepted case adds exactly one row, a refused one none.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), antes + (c.erro.isEmpty() ? 1 : 0));
    }
}

// No picker is registered here, so the list of kinds must hold a single entry.
TEST_F(ContraPartidaTest, AComputerisedCounterEntryIsTheOnlyKindWithoutThePicker)
{
    const int id = pronta();
    {
        // No to the question: no choice, nothing written.
        Caixas caixas({mrNo});
        Janelas janelas;
        EXPECT_EQ(erroDe([&] { EXPECT_FALSE(GerarContraPartidaAlp(id)); }), QString());
        EXPECT_EQ(caixas.textos, QStringList{SDesejaContraPartida});
        EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
        // No window title was recorded, so the kind is asked for only after the question is
        // answered with yes.
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }
    // The inner block has ended the first pair of helpers, so these start with empty records and
    // their own answers.
    Caixas caixas({mrYes});
    Janelas janelas;
    janelas.escolher(0);
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(GerarContraPartidaAlp(id)); }), QString());
    EXPECT_EQ(janelas.titulos, QStringList{SContraPartida});
    // Options are recorded joined by "/" with an asterisk on the preselected one; a lone entry
    // without a slash means that "Manual" was not offered.
    EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("*Informatizada")});
    EXPECT_EQ(caixas.textos, (QStringList{SDesejaContraPartida, SContraPartidaEfetuada}));
    // Read in order: computerised 1, today's date, agent 31, issuing agency 2, registered today 1,
    // then two dashes because there is no manual row.
    EXPECT_EQ(contraPartida(id),
              QStringLiteral("1/%1/31/2/1/-/-").arg(texto(QStringLiteral("SELECT CAST(CURRENT_DATE AS CHAR)"))));
    // The audit rows are keyed by the counter-entry's own id, not by the voucher's, so it has to
    // be looked up first.
    const int cp = numero(QStringLiteral("SELECT Id FROM AlpContraPartida WHERE ALP_Id = %1").arg(id));
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Atributo, Valor) FROM Historico.Historico"
                             " WHERE Entidade = 'AlpContraPartida' AND Chave = %1 AND Atributo IN ('ALP_Id',"
                             " 'Informatizada', 'Pessoa_Id_AgenteEmitente') ORDER BY Atributo")
                  .arg(cp)),
        QStringLiteral("Inclusao/ALP_Id/%1|Inclusao/Informatizada/1|Inclusao/Pessoa_Id_AgenteEmitente/31").arg(id));
    EXPECT_TRUE(LerAlp(dm.Connection, id).ComContraPartida);
}

TEST_F(ContraPartidaTest, AManualCounterEntryUsesTheFormTheDestinationAgencyHolds)
{
    // Registering the picker is what adds "Manual" to the list of kinds; the computerised kind
    // stays preselected.
    seletor(21);
    const int id = pronta();
    Caixas caixas({mrYes});
    Janelas janelas;
    // The script picks index 1, "Manual", and then fills in the operation date. The form comes
    // from the picker and needs no scripted step.
    janelas.escolher(1).valor(hoje());
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(GerarContraPartidaAlp(id)); }), QString());
    EXPECT_TRUE(janelas.vazio());
    EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("*Informatizada/Manual")});
    EXPECT_EQ(janelas.titulos, (QStringList{SContraPartida, SDataDaOperacao}));
    EXPECT_EQ(chamadas, 1);
    // Compared with the computerised row, the first value is 0 and the dashes give way to form 21
    // and confirming user 57.
    EXPECT_EQ(contraPartida(id),
              QStringLiteral("0/%1/31/2/1/21/57").arg(texto(QStringLiteral("SELECT CAST(CURRENT_DATE AS CHAR)"))));
    // SetUp inserted this form with 0, so the write itself marked it as used.
    EXPECT_EQ(utilizado(21), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'AlpContraPartidaManual'"
                                    " AND Atributo = 'ProdutoIndividual_Id' AND Valor = '21'")),
              1);
}

TEST_F(ContraPartidaTest, AManualCounterEntryDatedOutsideItsRangeIsRefusedWithNothingWritten)
{
    seletor(21);
    // The voucher of yesterday: the day before it, and tomorrow, are both refused.
    const int id = pronta({{"DataOperacao", "DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"}});
    struct Caso {
        int dias;
        QString erro;
    };
    // The offsets count from today and the voucher is dated -1, so -2 falls just below the allowed
    // range and 1 just above it.
    for (const Caso& c : {Caso{-2, SDataMenor}, Caso{1, SDataMaior}}) {
        SCOPED_TRACE(c.dias);
        Caixas caixas({mrYes});
        Janelas janelas;
        janelas.escolher(1).valor(hoje(c.dias));
        EXPECT_EQ(erroDe([&] { GerarContraPartidaAlp(id); }), c.erro);
        // The date is judged before the picker opens, so the user does not choose a form for a
        // refused entry.
        EXPECT_EQ(chamadas, 0) << "the form is not asked for";
        // The same date now goes straight to the write with form 21, which the destination agency
        // holds unused, so the date is the only possible reason for the refusal.
        TContraPartidaAlpDados dados;
        dados.Informatizada = false;
        dados.DataOperacao = TDateTime::today().addDays(c.dias);
        dados.Impresso.Empresa_Codigo = QStringLiteral("00001");
        dados.Impresso.Modelo_Codigo = QStringLiteral("CP");
        dados.Impresso.Serie_Codigo = QStringLiteral("A");
        dados.Impresso.Bilhete_Numero = 21;
        EXPECT_EQ(erroDe([&] { GravarContraPartidaAlp(id, dados); }), c.erro);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartidaManual")), 0);
    // The whole audit table is expected to be empty, which also means that preparing the voucher
    // with pronta() must leave no audit rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), 0);
    EXPECT_EQ(utilizado(21), 0);
    // The voucher's own day is accepted.
    Caixas caixas({mrYes});
    Janelas janelas;
    // The offset -1 equals the voucher's date, so the lower limit is inclusive. This also shows
    // that the earlier refusals left the voucher and form 21 usable.
    janelas.escolher(1).valor(hoje(-1));
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(GerarContraPartidaAlp(id)); }), QString());
}

TEST_F(ContraPartidaTest, TheFormIsCheckedAgainstTheDestinationAgencyAndCancellingThePickerLeavesNothing)
{
    const int id = pronta();
    struct Caso {
        int numero;
        QString erro;
    };
    // Form 22 is unused but held by another agency, form 23 is at the right agency but used, and 0
    // cancels the picker, which ends without an error.
    for (const Caso& c : {Caso{22, QStringLiteral("O impresso número 22 está disponível para o seccionamento 0002.")},
                          Caso{23, QStringLiteral("Impresso já utilizado.")}, Caso{0, QString()}}) {
        SCOPED_TRACE(c.numero);
        seletor(c.numero);
        Caixas caixas({mrYes});
        Janelas janelas;
        janelas.escolher(1).valor(hoje());
        // If the call raises an error the assignment does not happen, so starting with false lets
        // one expectation serve both the refusals and the cancelled pick.
        bool feita = false;
        EXPECT_EQ(erroDe([&] { feita = GerarContraPartidaAlp(id); }), c.erro);
        EXPECT_FALSE(feita);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 0);
    EXPECT_EQ(utilizado(22), 0);
}

TEST_F(ContraPartidaTest, DeletingRefusesACashDateAndARefundAndDoesNothingWithoutOne)
{
    // Three vouchers separate the outcomes: no counter-entry, one with a cash date, and one whose
    // voucher was refunded afterwards. The last two are changed directly in the database after the
    // write, since a refund made earlier would block it.
    const int semContraPartida = pronta();
    const int noCaixa = pronta();
    GravarContraPartidaAlp(noCaixa, {});
    exec({QStringLiteral("UPDATE AlpContraPartida SET DataCaixa = CURRENT_DATE WHERE ALP_Id = %1").arg(noCaixa)});
    const int devolvida = pronta();
    GravarContraPartidaAlp(devolvida, {});
    inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(devolvida));
    // No answers are scripted, and the list of texts must still be empty at the end: refusals come
    // before the confirmation question.
    Caixas caixas;
    EXPECT_EQ(erroDe([&] { EXPECT_FALSE(ExcluirContraPartidaAlp(semContraPartida)); }), QString());
    EXPECT_EQ(erroDe([&] { ExcluirContraPartidaAlp(noCaixa); }), SNoCaixaExcluir);
    EXPECT_EQ(erroDe([&] { ExcluirContraPartidaAlp(devolvida); }), SDevolvida);
    // The deletion underneath the dialogue is called directly and has to repeat the cash-date
    // check itself.
    EXPECT_EQ(erroDe([&] { ApagarContraPartidaAlp(noCaixa); }), SNoCaixaExcluir);
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 2);
}

TEST_F(ContraPartidaTest, DeletingAManualCounterEntryRemovesBothRowsWithTheirAuditOrNeither)
{
    seletor(21);
    const int id = pronta();
    TContraPartidaAlpDados dados;
    dados.Informatizada = false;
    dados.DataOperacao = TDateTime::today();
    // A temporary picker is used only to fill in the form's data, without any window; this adds
    // one to chamadas, which this test does not look at.
    Seletor(21, &chamadas).SelecionarImpresso(dados.Impresso);
    const int cp = GravarContraPartidaAlp(id, dados);
    // The manual row's id is read now because the audit check at the end needs it after the row
    // has been deleted.
    const int manual =
        numero(QStringLiteral("SELECT Id FROM AlpContraPartidaManual WHERE ALPContraPartida_Id = %1").arg(cp));

    // The trigger breaks the deletion at the main row. With the manual row still present and no
    // 'Exclusao' audit afterwards, both deletions and their audit must share one transaction.
    falhar("AlpPosFalhaContraPartida", "BEFORE DELETE", "AlpContraPartida");
    {
        Caixas caixas({mrYes});
        const QString erro = erroDe([&] { ExcluirContraPartidaAlp(id); });
        // The message is the general text, a \r, and then the database's own cause, so both parts
        // are checked separately.
        EXPECT_TRUE(erro.startsWith(SProblemasExcluirContraPartida + QLatin1Char('\r'))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("falha de teste"))) << erro.toStdString();
        EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartidaManual")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Operacao = 'Exclusao'")), 0);
    // The trigger must go before the second attempt, or the deletion would keep failing; the name
    // has to match the one given to falhar().
    exec({QStringLiteral("DROP TRIGGER AlpPosFalhaContraPartida")});

    {
        // No keeps it.
        Caixas caixas({mrNo});
        EXPECT_FALSE(ExcluirContraPartidaAlp(id));
        EXPECT_EQ(caixas.textos, QStringList{SDesejaExcluirContraPartida});
    }
    Caixas caixas({mrYes});
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(ExcluirContraPartidaAlp(id)); }), QString());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartidaManual")), 0);
    // DISTINCT folds the audit rows of one record into one text, leaving a single entry for each
    // deleted row: first the counter-entry's id, then the manual row's.
    EXPECT_EQ(lista(QStringLiteral("SELECT DISTINCT CONCAT_WS('/', Entidade, Chave) FROM Historico.Historico"
                                   " WHERE Operacao = 'Exclusao' ORDER BY Entidade")),
              QStringLiteral("AlpContraPartida/%1|AlpContraPartidaManual/%2").arg(cp).arg(manual));
    // The form stays used, and the voucher takes a counter-entry again.
    EXPECT_EQ(utilizado(21), 1);
    EXPECT_FALSE(LerAlp(dm.Connection, id).ComContraPartida);
}

} // namespace contraPartida
} // namespace alpPosTeste
