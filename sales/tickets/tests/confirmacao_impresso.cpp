// The confirmation's checks that need no widget, on the private server: the parameters page's
// refusals, the printed-form checks in their order, the out-of-sequence log row, the ticket types
// a form offers, the ticket stored under the typed key and the seat limit of the number range.

#include "../../engines/tests/engines_support.h"

#include "KyQuery.h"
#include "VerificacaoImpresso.h"

#include <QAction>

#include <optional>

namespace confirmacaoImpresso {
namespace {

// Company 00001 (person 10) has the manual form M1/A (numbers 100 to 200, stock control), held at
// agency 0002 from 115 to 130 with the states the cases need, and valid to the end of the year
// except 150 to 159 (today) and 160 to 169 (tomorrow); M1/B is not a ticket; CONEXAO/1, M1/C
// (courtesy), M1/D (disabled) and M1/R (requisitioned) carry their subtypes; BPR/1 is
// computerised; M1/S keeps no stock; company 00016 has the computerised 701/D-1 confirmed by hand.
class ImpressoConfirmacaoTest : public VendaTest {
protected:
    // The M1/A rows differ by one state each: 121 and 128 are used, 122 is cancelled, 123 is
    // Extraviado, 124 is Destruido, 125 is EmTransito and 126 belongs to seccionamento 3. Number
    // 127 has no row on purpose, while 119, 120 and 130 are free at 0002. Changing one of these
    // states alters the result of several tests, because the sequence, stock and expiry cases all
    // read the same rows.
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (16, 'Juridica', 'Viação Dezesseis', "
                           "'Dezesseis')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (16, '00016')"),
            QStringLiteral(
                "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'M1'), (2, 'CONEXAO'), (3, 'BPR'), (4, '701')"),
            QStringLiteral(
                "INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A'), (2, 'B'), (3, '1'), (4, 'C'), (5, 'D'),"
                " (6, 'R'), (7, 'S'), (8, 'D-1')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'Manual A', 'Impresso', 1, 10), (2, 'P2', 'Bagagem', 'Impresso', 1, 10),"
                " (3, 'P3', 'Conexão', 'Impresso', 1, 10), (4, 'P4', 'Informatizado', 'Impresso', 1, 10),"
                " (5, 'P5', 'Cortesia', 'Impresso', 1, 10), (6, 'P6', 'Deficiente', 'Impresso', 1, 10),"
                " (7, 'P7', 'Requisitada', 'Impresso', 1, 10), (8, 'P8', 'Sem estoque', 'Impresso', 0, 10),"
                " (9, 'P9', 'Manual 16', 'Impresso', 1, 16)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial, "
                "NumeroFinal,"
                " Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                " (1, 1, 1, 100, 200, 'Passagem', 'Normal', 0, 1), (2, 1, 2, 1, 50, 'Bagagem', 'Normal', 0, 0),"
                " (3, 2, 3, 1, 50, 'Passagem', 'Normal', 0, 0), (4, 3, 3, 1, 50, 'Passagem', 'Normal', 1, 0),"
                " (5, 1, 4, 1, 50, 'Passagem', 'Cortesia', 0, 0), (6, 1, 5, 1, 50, 'Passagem', 'Deficiente', 0, 0),"
                " (7, 1, 6, 1, 50, 'Passagem', 'Requisitada', 0, 0), (8, 1, 7, 1, 50, 'Passagem', 'Normal', 0, 0),"
                " (9, 4, 8, 1, 123, 'Passagem', 'Normal', 1, 0)"),
            QStringLiteral(
                "INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado, Cancelado, Destruido,"
                " EmTransito, Extraviado) VALUES"
                " (1, 119, 2, 0, 0, 0, 0, 0), (1, 120, 2, 0, 0, 0, 0, 0), (1, 121, 2, 1, 0, 0, 0, 0),"
                " (1, 122, 2, 0, 1, 0, 0, 0), (1, 123, 2, 0, 0, 0, 0, 1), (1, 124, 2, 0, 0, 1, 0, 0),"
                " (1, 125, 2, 0, 0, 0, 1, 0), (1, 126, 3, 0, 0, 0, 0, 0), (1, 128, 2, 1, 0, 0, 0, 0),"
                " (1, 130, 2, 0, 0, 0, 0, 0), (1, 150, 2, 0, 0, 0, 0, 0), (1, 160, 2, 0, 0, 0, 0, 0),"
                " (2, 1, 2, 0, 0, 0, 0, 0), (3, 1, 2, 0, 0, 0, 0, 0), (4, 1, 2, 0, 0, 0, 0, 0),"
                " (5, 1, 2, 0, 0, 0, 0, 0), (6, 1, 2, 0, 0, 0, 0, 0), (9, 120, 2, 0, 0, 0, 0, 0)"),
            QStringLiteral("INSERT INTO EntradaEstoque (Id, Confirmada) VALUES (1, 1)"),
            QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal,"
                           " DataValidade) VALUES (1, 1, 100, 149, DATE_ADD(CURRENT_DATE, INTERVAL 300 DAY)),"
                           " (1, 1, 150, 159, CURRENT_DATE), (1, 1, 160, 169, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY))"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccNaoConfPassagem', '0003'),"
                           " ('BloqueioManualInformatizadoEmBpe', 'N')"),
        });
    }

    // The action stays disabled until something enables it again, so loops over cases must restore
    // the rights themselves. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void tirarDireito(const char* acao)
    {
        QAction* a = dm.ActionList.Action(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        a->setEnabled(false);
    }

    // A stored ticket of M1/A under its padded key.
    void passagem(int numero, const char* tipoBilh, const QString& resto = QString())
    {
        // The key is stored padded with blanks to 10 characters for the model and 5 for the
        // series, and with zeros to 10 digits for the number, so 121 becomes 0000000121. The seat
        // is NULL and the sale date is the server's current date, which gives an unmarked,
        // unexpired ticket unless resto changes it.
        exec({QStringLiteral(
                  "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb,"
                  " Desemb, Venda, Viagem, HorPart, Poltrona, TipoBilh, Tarifa, Operador, SitBilh)"
                  " VALUES ('00001', '        M1', '    A', LPAD('%1', 10, '0'), '00010', '0001', '0002',"
                  " '0004', '0002', CURRENT_DATE, CURRENT_DATE, '10:00', NULL, '%2', 50, 'Z31', 'N')")
                  .arg(numero)
                  .arg(QLatin1String(tipoBilh))});
        // resto is the SET list of an UPDATE run after the insert, so it can override whatever
        // column the insert filled. The row is found by number alone, so a test should not store
        // the same number twice. resto must not contain a place marker such as %1, because the
        // second arg would fill it.
        if (!resto.isEmpty())
            exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET %1 WHERE Bilhete = LPAD('%2', 10, '0')")
                      .arg(resto)
                      .arg(numero)});
    }
};

TEST_F(ImpressoConfirmacaoTest, ParametrosRecusadosEmOrdem)
{
    // A full set of accepted parameters; each case changes one field of a fresh copy, so a refusal
    // can only come from that field.
    const auto base = [] {
        TParametrosConfirmacao p;
        p.Empresa_Codigo = QStringLiteral("00001");
        p.Modelo = QStringLiteral("M1");
        p.Serie = QStringLiteral("A");
        p.Bilhete = QStringLiteral("0000000120");
        p.Agencia_Codigo = QStringLiteral("0002");
        // The date is represented by this flag alone: the case for a missing date clears it and
        // touches no date value.
        p.DataVendaInformada = true;
        p.Agente_CodigoZVD = QStringLiteral("Z31");
        return p;
    };
    struct Caso {
        const char* nome;
        std::function<void(TParametrosConfirmacao&)> mudar;
        // The field the exception must name, so that the message and the field to be corrected are
        // checked together. Nenhum goes with an accepted set.
        TCampoParametro campo;
        QString mensagem; // empty: accepted
    };
    using C = TCampoParametro;
    // Agency 0003 is registered, unlike 0099, and is refused only because SetUp lists it in
    // SeccNaoConfPassagem, hence the different message for the same field. CON0002PR is refused as
    // contingency while CONEXAO is accepted, although both begin with CON. The accented form goes
    // through ModeloValidado first, so the check receives the spelling without the accent.
    const std::vector<Caso> casos = {
        {"válidos", [](auto&) {}, C::Nenhum, {}},
        {"empresa vazia", [](auto& p) { p.Empresa_Codigo.clear(); }, C::Empresa,
         QStringLiteral("O campo 'Empresa' não pode ficar em branco.")},
        {"empresa desconhecida", [](auto& p) { p.Empresa_Codigo = QStringLiteral("00099"); }, C::Empresa,
         QStringLiteral("Empresa não cadastrada ou indisponível: 00099")},
        {"modelo vazio", [](auto& p) { p.Modelo.clear(); }, C::Modelo,
         QStringLiteral("O campo 'Modelo' não pode ficar em branco.")},
        {"série vazia", [](auto& p) { p.Serie.clear(); }, C::Serie,
         QStringLiteral("O campo 'Série' não pode ficar em branco.")},
        {"número vazio", [](auto& p) { p.Bilhete.clear(); }, C::Bilhete,
         QStringLiteral("O campo 'Bilhete' não pode ficar em branco.")},
        {"agência vazia", [](auto& p) { p.Agencia_Codigo.clear(); }, C::Agencia,
         QStringLiteral("O campo 'Agência' não pode ficar em branco.")},
        {"agência desconhecida", [](auto& p) { p.Agencia_Codigo = QStringLiteral("0099"); }, C::Agencia,
         QStringLiteral("Agência não cadastrada ou indisponível: 0099")},
        {"data vazia", [](auto& p) { p.DataVendaInformada = false; }, C::DataVenda,
         QStringLiteral("O campo 'Data da venda' não pode ficar em branco.")},
        {"agente desconhecido", [](auto& p) { p.Agente_CodigoZVD = QStringLiteral("Z99"); }, C::Agente,
         QStringLiteral("Funcionário não cadastrado ou indisponível: Z99")},
        {"agente vazio serve", [](auto& p) { p.Agente_CodigoZVD.clear(); }, C::Nenhum, {}},
        {"seccionamento sem confirmação", [](auto& p) { p.Agencia_Codigo = QStringLiteral("0003"); }, C::Agencia,
         QStringLiteral("Seccionamento não autorizado para confirmar passagem.")},
        {"BPE01", [](auto& p) { p.Modelo = QStringLiteral("BPE01"); }, C::Modelo,
         QStringLiteral(
             "Confirmação de passagem manual não disponível.\rPassagem do tipo BP-e, Voucher ou Contingência!")},
        {"VOUCHER", [](auto& p) { p.Modelo = QStringLiteral("VOUCHER"); }, C::Modelo,
         QStringLiteral(
             "Confirmação de passagem manual não disponível.\rPassagem do tipo BP-e, Voucher ou Contingência!")},
        {"CON de contingência", [](auto& p) { p.Modelo = QStringLiteral("CON0002PR"); }, C::Modelo,
         QStringLiteral(
             "Confirmação de passagem manual não disponível.\rPassagem do tipo BP-e, Voucher ou Contingência!")},
        {"CONEXÃO reescrito passa",
         [](auto& p) { p.Modelo = TVerificacaoImpresso::ModeloValidado(QStringLiteral("CONEXÃO")); },
         C::Nenhum,
         {}},
    };
    for (const Caso& c : casos) {
        TParametrosConfirmacao p = base();
        c.mudar(p);
        std::optional<C> campo;
        const QString erro = erroDe([&] {
            // The inner try notes the field and throws again, so erroDe still receives the
            // message. campo stays empty when nothing is thrown or when the exception is of
            // another type, and an expected field then fails the comparison below.
            try {
                TVerificacaoImpresso::ValidarParametros(p);
            } catch (const EParametroConfirmacao& e) {
                campo = e.Campo();
                throw;
            }
        });
        EXPECT_EQ(erro, c.mensagem) << c.nome;
        EXPECT_EQ(campo.value_or(C::Nenhum), c.campo) << c.nome;
    }
    // The rewriting trims the blanks, raises the case and drops the accent, so the model can be
    // typed loosely and still match the registered CONEXAO.
    EXPECT_EQ(TVerificacaoImpresso::ModeloValidado(QStringLiteral(" conexão ")), QStringLiteral("CONEXAO"));
    EXPECT_TRUE(TVerificacaoImpresso::ModeloConexao(QStringLiteral("CONEXAO")));

    // A stored partial benefit ticket fixes its ticket type; a free one does not.
    passagem(120, "11", QStringLiteral("Tarifa = 12.50"));
    // The fare of zero is set explicitly because the helper stores 50 by default. Type 10 with no
    // fare must leave the ticket type open, so the answer is an empty text.
    passagem(121, "10", QStringLiteral("Tarifa = 0"));
    // Type 18 keeps the helper's fare of 50, so it is a ticket with something paid.
    passagem(122, "18");
    TParametrosConfirmacao p = base();
    EXPECT_EQ(TVerificacaoImpresso::ValidarParametros(p), QStringLiteral("Idoso parcial"));
    p.Bilhete = QStringLiteral("121");
    EXPECT_EQ(TVerificacaoImpresso::ValidarParametros(p), QString());
    // The number is given here without zeros, while 120 above was given padded. Both must find the
    // row stored under ten digits, so the lookup cannot compare the typed text as it stands.
    p.Bilhete = QStringLiteral("122");
    EXPECT_EQ(TVerificacaoImpresso::ValidarParametros(p), QStringLiteral("Estudante parcial"));
}

// Where BP-e is issued for the company at the agency, a manual form of a blocked product is
// refused once the parameter asks for it; contingency models are never refused here.
TEST_F(ImpressoConfirmacaoTest, BloqueioDeVendaComBPe)
{
    // The same call is repeated while only the database changes, so each result shows the effect
    // of one added condition. M1/A has BloquearVenda set from SetUp on, which alone refuses
    // nothing while the parameter is N.
    const auto bloqueio = [] {
        return erroDe([] {
            TVerificacaoImpresso::VerificarBloqueioBPe(QStringLiteral("00001"), QStringLiteral("M1"),
                                                       QStringLiteral("A"), QStringLiteral("0002"));
        });
    };
    EXPECT_EQ(bloqueio(), QString());
    // The check has to see this change on its next calls; a parameter value kept from the first
    // call would make the last refusal disappear.
    exec({QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome = 'BloqueioManualInformatizadoEmBpe'")});
    EXPECT_EQ(bloqueio(), QString()) << "no BP-e issuer";
    exec({QStringLiteral("INSERT INTO BPeEmpresa (Id, Codigo, Pessoa_Id_Empresa, UF_Id, Ativo) VALUES"
                         " (1, '00001', 10, 2, 1)"),
          QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) VALUES (2, 1)")});
    EXPECT_EQ(bloqueio(), QStringLiteral("Operação não permitida!\rTipo de passagem com bloqueio para venda."));
    // The block is fully active at this point, with the parameter at S and an issuer present, so
    // acceptance here comes from the model alone.
    EXPECT_EQ(erroDe([] {
                  TVerificacaoImpresso::VerificarBloqueioBPe(QStringLiteral("00001"), QStringLiteral("CON0002PR"),
                                                             QStringLiteral("A"), QStringLiteral("0002"));
              }),
              QString());
}

TEST_F(ImpressoConfirmacaoTest, VerificarImpressoNaOrdemDasVerificacoes)
{
    // semDireito names the one action to disable for the case, and null leaves all of them
    // enabled. conexao is the flag passed to the check and is separate from the model CONEXAO,
    // whose cases pass false.
    struct Caso {
        const char *empresa, *modelo, *serie;
        int numero;
        bool conexao;
        const char* semDireito;
        QString mensagem;
    };
    // The two texts are filled in one call and the number by a second arg, which takes the
    // remaining %3.
    const QString naoCadastrado =
        QStringLiteral("Impresso não cadastrado ou indisponível.\rEmpresa: 00001, Modelo: %1, Série: %2, Número: %3.");
    // Pairs of cases isolate each rule. M1/S number 7 and M1/A number 127 both lack an individual
    // row, but only M1/A keeps stock, so only 127 is refused. Number 150 expires today and passes
    // only with the right, while 160 expires tomorrow and passes without it. BPR and 701/D-1 are
    // both computerised, yet 701 of company 00016 is accepted. Number 121 is used, which matters
    // only when conexao is true. ECF01 has no registered form at all and still passes.
    const std::vector<Caso> casos = {
        {"00001", "M1", "A", 120, false, nullptr, {}},
        {"00001", "M1", "Z", 120, false, nullptr,
         naoCadastrado.arg(QStringLiteral("M1"), QStringLiteral("Z")).arg(120)},
        {"00001", "M1", "B", 1, false, nullptr,
         QStringLiteral("Operação não permitida porque o impresso não é passagem.\rEmpresa: 00001, Modelo: M1, Série: "
                        "B, Número: 1.")},
        {"00001", "CONEXAO", "1", 1, false, nullptr, {}},
        {"00001", "CONEXAO", "1", 1, false, "actConfirmarPassagemConexao",
         QStringLiteral("Usuário sem permissão para esta operação:\rConfirmar passagem de conexão")},
        {"00001", "M1", "C", 1, false, "actMarcarPassagemCortesia",
         QStringLiteral("Usuário sem permissão para esta operação:\rMarcar passagem de cortesia")},
        {"00001", "M1", "D", 1, false, nullptr, QStringLiteral("Não é possivel confirmar este tipo de impresso.")},
        {"00001", "BPR", "1", 1, false, nullptr, QStringLiteral("Operação não permitida com impresso informatizado.")},
        {"00016", "701", "D-1", 120, false, nullptr, {}},
        // Expired by the server's date: today is already too late, tomorrow is not.
        {"00001", "M1", "A", 150, false, "actPermitirUsarImpressoVencido",
         QStringLiteral("Impresso vencido!\rEmpresa: 00001, Modelo: M1, Série: A.\r\rEntre em contato com o "
                        "departamento de impressos!")},
        {"00001", "M1", "A", 150, false, nullptr, {}},
        {"00001", "M1", "A", 160, false, "actPermitirUsarImpressoVencido", {}},
        {"00001", "M1", "S", 7, false, nullptr, {}},
        {"00001", "M1", "A", 127, false, nullptr,
         naoCadastrado.arg(QStringLiteral("M1"), QStringLiteral("A")).arg(127)},
        {"00001", "M1", "A", 122, false, nullptr,
         QStringLiteral("Operação não permitida porque o impresso está cancelado.\rEmpresa: 00001, Modelo: M1, Série: "
                        "A, Número: 122.")},
        {"00001", "M1", "A", 123, false, nullptr,
         QStringLiteral(
             "Impresso não disponível. Contate a conferência.\rEmpresa: 00001, Modelo: M1, Série: A, Número: 123.")},
        {"00001", "M1", "A", 124, false, nullptr,
         QStringLiteral(
             "Impresso não disponível. Contate a conferência.\rEmpresa: 00001, Modelo: M1, Série: A, Número: 124.")},
        {"00001", "M1", "A", 125, false, nullptr,
         QStringLiteral("Operação não permitida porque o impresso está em trânsito.\rEmpresa: 00001, Modelo: M1, "
                        "Série: A, Número: 125.")},
        {"00001", "M1", "A", 126, false, nullptr,
         QStringLiteral("O impresso número 126 está disponível para o seccionamento 0003.")},
        {"00001", "M1", "A", 121, false, nullptr, {}},
        {"00001", "M1", "A", 121, true, nullptr,
         QStringLiteral("Operação não permitida com impresso utilizado em conexão de horários.\r"
                        "Empresa: 00001, Modelo: M1, Série: A, Número: 121.")},
        {"00001", "ECF01", "9", 5, true, nullptr, {}},
    };
    for (const Caso& c : casos) {
        // A right removed for the previous case would otherwise stay off and refuse this one for
        // the wrong reason.
        for (QAction* a : dm.ActionList.Actions())
            a->setEnabled(true);
        if (c.semDireito)
            tirarDireito(c.semDireito);
        // The check fills this object for its caller; a new one per case keeps values from an
        // earlier form out of the next.
        TImpresso impresso;
        const QString erro = erroDe([&] {
            TVerificacaoImpresso::VerificarImpresso(QLatin1String(c.empresa), QLatin1String(c.modelo), c.numero,
                                                    QLatin1String(c.serie), QStringLiteral("0002"), c.conexao,
                                                    impresso);
        });
        EXPECT_EQ(erro, c.mensagem) << c.empresa << ' ' << c.modelo << '/' << c.serie << ' ' << c.numero;
    }
    // A used form is not refused here but reported through Utilizado. VerificarPassagemDigitada
    // later takes that flag to tell a ticket already registered from a new one.
    TImpresso usado;
    TVerificacaoImpresso::VerificarImpresso(QStringLiteral("00001"), QStringLiteral("M1"), 121, QStringLiteral("A"),
                                            QStringLiteral("0002"), false, usado);
    EXPECT_TRUE(usado.Utilizado);
    EXPECT_EQ(usado.SubTipo, QStringLiteral("Normal"));
}

// The form before the typed one still free at the agency: one log row with the values as typed.
TEST_F(ImpressoConfirmacaoTest, ForaDeSequenciaRegistraUmaLinha)
{
    // The result tells whether a log row was written. The number is passed as padded text, because
    // the log keeps it exactly as given.
    const auto registrar = [](const char* numero, const char* agencia, bool semSequencia) {
        return TVerificacaoImpresso::RegistrarForaSequencia(QStringLiteral("00001"), QStringLiteral("M1"),
                                                            QStringLiteral("A"), QLatin1String(numero),
                                                            QLatin1String(agencia), semSequencia);
    };
    // Number 119 is free at 0002, so this call would log if the last argument did not switch the
    // sequence check off. The same call with false does log below.
    EXPECT_FALSE(registrar("0000000120", "0002", true));
    EXPECT_FALSE(registrar("0000000122", "0002", false)) << "121 is used";
    EXPECT_FALSE(registrar("0000000120", "0003", false)) << "119 is held elsewhere";
    EXPECT_FALSE(registrar("0000000127", "0002", false)) << "126 is at 0003";
    // The four calls above must leave the table empty, so a call that returned false but still
    // wrote a row is caught here.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);
    EXPECT_TRUE(registrar("0000000120", "0002", false));
    const auto q = KyOpenQuery(dm.Connection, QStringLiteral("SELECT Usuario_Id, Sistema, Operacao, Texto, Mensagem,"
                                                             " Atualizado FROM LogSistema"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Usuario_Id").AsInteger(), 57);
    EXPECT_EQ(q->FieldByName("Sistema").AsString(), QStringLiteral("QBX"));
    EXPECT_EQ(q->FieldByName("Operacao").AsString(), QStringLiteral("ConfPassForaSeq"));
    // The number keeps its leading zeros: the text is built from the typed value and not from the
    // integer used to find 119.
    EXPECT_EQ(q->FieldByName("Texto").AsString(),
              QStringLiteral("Empresa: 00001, Modelo: M1, Serie: A, Bilhete: 0000000120"));
    EXPECT_TRUE(q->FieldByName("Mensagem").AsString().isEmpty());
    EXPECT_EQ(q->FieldByName("Atualizado").AsInteger(), 1);
}

TEST_F(ImpressoConfirmacaoTest, TiposDeBilhetePeloSubtipo)
{
    // The lists are compared with their order, so this is also the order in which the types must
    // be offered.
    const QStringList todos = {"Normal", "Idoso parcial", "Idoso gratuito", "Jovem", "Militar", "Estudante parcial"};
    struct Caso {
        const char* serie;
        QStringList itens;
        bool fixa;
    };
    // M1/A has the subtype Normal and offers the whole list. C, D and R each carry a special
    // subtype, which becomes the only entry, and Fixa tells the caller that there is no choice to
    // make.
    const std::vector<Caso> casos = {
        {"A", todos, false},          {"C", {"Cortesia"}, true}, {"D", {"Deficiente"}, true},
        {"R", {"Requisitada"}, true}, {"", todos, false},
    };
    for (const Caso& c : casos) {
        const TListaTiposBilhete l = TVerificacaoImpresso::CarregarTiposBilhete(
            QStringLiteral("00001"), QStringLiteral("M1"), QLatin1String(c.serie));
        EXPECT_EQ(l.Itens, c.itens) << c.serie;
        EXPECT_EQ(l.Fixa, c.fixa) << c.serie;
    }
    // This overload takes the subtype directly, without reading a form, and it turns "Idoso" into
    // the ticket type "Idoso gratuito".
    EXPECT_EQ(TVerificacaoImpresso::TiposBilhete(QStringLiteral("Idoso"), true).Itens, QStringList{"Idoso gratuito"});
    // Losing the right must drop that one entry and leave the rest of the list in its order.
    tirarDireito("actConfirmarPassagemIdosoGratuito");
    EXPECT_EQ(
        TVerificacaoImpresso::CarregarTiposBilhete(QStringLiteral("00001"), QStringLiteral("M1"), QStringLiteral("A"))
            .Itens,
        (QStringList{"Normal", "Idoso parcial", "Jovem", "Militar", "Estudante parcial"}));
}

// The stored ticket read by the padded key, and what it allows before the seats are chosen.
TEST_F(ImpressoConfirmacaoTest, PassagemDigitadaERecusas)
{
    passagem(121, "04", QStringLiteral("CodOrig = '0001', CodDes = '0002'"));
    // The company is given as "1" and the row is stored under 00001, so the ticket is found only
    // if the key parts are padded before the lookup.
    const TPassagemDigitada p =
        TVerificacaoImpresso::LerPassagemDigitada(QStringLiteral("1"), QStringLiteral("M1"), QStringLiteral("A"), 121);
    ASSERT_TRUE(p.Existe);
    EXPECT_EQ(p.CodLin, QStringLiteral("00010"));
    EXPECT_EQ(p.Embarque_Codigo, QStringLiteral("0004"));
    EXPECT_EQ(p.Embarque_Nome, QStringLiteral("Ponta Grossa"));
    EXPECT_EQ(p.Desembarque_Nome, QStringLiteral("Rodoviária Curitiba"));
    // The stored seat is NULL and must read as 0, the value that means not marked; the case with
    // seat 5 below is refused as already marked.
    EXPECT_EQ(p.Poltrona, 0);
    EXPECT_FALSE(p.Vencida);
    // Number 120 exists as a form in stock but has no stored ticket, so Existe follows the ticket
    // table and not the stock.
    EXPECT_FALSE(TVerificacaoImpresso::LerPassagemDigitada(QStringLiteral("00001"), QStringLiteral("M1"),
                                                           QStringLiteral("A"), 120)
                     .Existe);

    // A reservation with a used form and no seat is marked with its stops.
    TImpresso usado;
    usado.Utilizado = true;
    // This unchanged pair of ticket and used form is accepted, which makes it the starting point
    // for the cases below: each refusal there comes from what its case changes.
    TDecisaoPassagem d = TVerificacaoImpresso::VerificarPassagemDigitada(p, usado, QStringLiteral("M1"), 121, false);
    EXPECT_FALSE(d.Nova);
    EXPECT_TRUE(d.UsarParadasRegistradas);

    // mudar may alter the ticket, the form or both. agenteVazio is passed on as the sign that no
    // issuing agent was typed.
    struct Caso {
        const char* nome;
        std::function<void(TPassagemDigitada&, TImpresso&)> mudar;
        const char* semDireito;
        bool agenteVazio;
        QString mensagem;
    };
    // A missing agent is tolerated for a registered ticket whose Operador is filled, and refused
    // once Operador is cleared. For an unused form the agent is required even though the ticket
    // copy still has its Operador. The "não embarcada" case changes no data, so only the missing
    // right causes its refusal. The expected date in "vencida" comes from the local clock while
    // the ticket was stored with the server's date, so both must be on the same day.
    const std::vector<Caso> casos = {
        {"bagagem", [](auto& p, auto&) { p.TipoBilh = QStringLiteral("13"); }, nullptr, false,
         QStringLiteral("A passagem 121 não pode ser confirmada porque é de excesso de bagagem.")},
        {"gratuidade vinculada", [](auto& p, auto&) { p.TipoBilh = QStringLiteral("08"); }, nullptr, false,
         QStringLiteral("A passagem informada não pode ser confirmada porque é uma gratuidade.\r"
                        "Para realizar esta operação confirme a passagem a qual ela foi vinculada.")},
        {"marcada", [](auto& p, auto&) { p.Poltrona = 5; }, nullptr, false,
         QStringLiteral("A passagem 121 não pode ser confirmada porque já está marcada.")},
        {"vencida", [](auto& p, auto&) { p.Vencida = true; }, "actMarcarPassagemVencida", false,
         QStringLiteral(
             "Marcação não permitida!\rA passagem 121 emitida em %1 encontra-se vencida.\rValidade de um ano.")
             .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))},
        {"não embarcada", [](auto&, auto&) {}, "actMarcarPassagemNaoEmbarcada", false,
         QStringLiteral("A passagem 121 não pode ser confirmada porque é uma passagem não embarcada.")},
        {"em aberto", [](auto& p, auto&) { p.ViagemInformada = p.HorPartInformada = false; },
         "actMarcarPassagemEmAberto", false,
         QStringLiteral("A passagem 121 não pode ser confirmada. \rUse a \"substituição de passagem\".")},
        {"sem operador nem agente", [](auto& p, auto&) { p.Operador.clear(); }, nullptr, true,
         QStringLiteral("A passagem 121 não pode ser confirmada porque o agente emitente não foi informado.")},
        {"com operador o agente falta à vontade", [](auto&, auto&) {}, nullptr, true, {}},
        {"venda não confirmada",
         [](auto& p, auto&) {
             // Both values are needed: the ticket has to belong to a sale, and that sale has to be
             // unconfirmed.
             p.Venda_Id = 7;
             p.VendaConfirmada = false;
         },
         nullptr, false, QStringLiteral("Venda não confirmada!\r\nFavor confirmar a venda para marcar o bilhete.")},
        {"nova sem agente", [](auto&, auto& i) { i.Utilizado = false; }, nullptr, true,
         QStringLiteral("A passagem 121 não pode ser confirmada porque o agente emitente não foi informado.")},
        {"nova requisitada",
         [](auto&, auto& i) {
             // Clearing Utilizado makes the ticket count as new; the subtype is then what refuses
             // it, since an agent is given.
             i.Utilizado = false;
             i.SubTipo = QStringLiteral("Requisitada");
         },
         nullptr, false,
         QStringLiteral("Operação não permitida.\rPassagens requisitadas ainda devem ser confirmadas pelo ZVD.")},
    };
    for (const Caso& c : casos) {
        for (QAction* a : dm.ActionList.Actions())
            a->setEnabled(true);
        if (c.semDireito)
            tirarDireito(c.semDireito);
        // The check works on copies because it can write to the form it receives, as the ECF1 part
        // below shows with Utilizado. A shared object would carry one case's change into the next.
        TPassagemDigitada x = p;
        TImpresso i = usado;
        c.mudar(x, i);
        EXPECT_EQ(erroDe([&] {
                      TVerificacaoImpresso::VerificarPassagemDigitada(x, i, QStringLiteral("M1"), 121, c.agenteVazio);
                  }),
                  c.mensagem)
            << c.nome;
    }

    // A computerised-printer model counts as used exactly when the row exists.
    TPassagemDigitada nenhuma;
    TImpresso ecf;
    // For this model a missing ticket row is an error. For M1 the same empty ticket is accepted as
    // a new one, as the courtesy part below shows.
    EXPECT_EQ(erroDe([&] {
                  TVerificacaoImpresso::VerificarPassagemDigitada(nenhuma, ecf, QStringLiteral("ECF1"), 9, false);
              }),
              QStringLiteral("Passagem não encontrada no sistema."));
    TPassagemDigitada existe = p;
    // The flag is cleared first so that the true expected afterwards can only have been set by the
    // call.
    ecf.Utilizado = false;
    EXPECT_FALSE(TVerificacaoImpresso::VerificarPassagemDigitada(existe, ecf, QStringLiteral("ECF1"), 9, false).Nova);
    EXPECT_TRUE(ecf.Utilizado);

    // A courtesy form asks for its authorisation unless the user may do without.
    TImpresso cortesia;
    cortesia.SubTipo = QStringLiteral("Cortesia");
    // The last case of the loop removes no right, so every action is still enabled here and no
    // authorisation is asked for. A new case at the end of that list that removes a right could
    // change this result.
    EXPECT_FALSE(TVerificacaoImpresso::VerificarPassagemDigitada(nenhuma, cortesia, QStringLiteral("M1"), 1, false)
                     .PedirCortesia);
    tirarDireito("actConfirmarCortesiaSemAutorizacao");
    EXPECT_TRUE(TVerificacaoImpresso::VerificarPassagemDigitada(nenhuma, cortesia, QStringLiteral("M1"), 1, false)
                    .PedirCortesia);
}

// A ticket sold a whole year ago to the day is expired; a day less is not (the leap day counts).
TEST_F(ImpressoConfirmacaoTest, UmAnoInteiroPelaDataDoServidor)
{
    // Both dates are computed by the server, so the test does not depend on the local clock. If
    // today is 10/03/2031, ticket 128 was sold on 10/03/2030 and is expired, while 130 was sold on
    // 11/03/2030 and is still valid.
    passagem(128, "01", QStringLiteral("Venda = DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR)"));
    passagem(130, "01", QStringLiteral("Venda = DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR), INTERVAL 1 DAY)"));
    // Only Vencida is returned. A ticket that was not found would not be noticed as such here, so
    // the numbers must match the two rows stored above.
    const auto vencida = [](int n) {
        return TVerificacaoImpresso::LerPassagemDigitada(QStringLiteral("00001"), QStringLiteral("M1"),
                                                         QStringLiteral("A"), n)
            .Vencida;
    };
    EXPECT_TRUE(vencida(128));
    EXPECT_FALSE(vencida(130));
}

TEST_F(ImpressoConfirmacaoTest, LimiteDePoltronasPelaFaixa)
{
    // From 120 to the end of the range at 200 there are 200 - 120 + 1 = 81 numbers, far more than
    // the 10 expected, so here the upper limit decides.
    EXPECT_EQ(TVerificacaoImpresso::MaxMarcacaoPoltrona(QStringLiteral("00001"), QStringLiteral("M1"),
                                                        QStringLiteral("A"), 120),
              10);
    // The range of 701/D-1 ends at 123, so only 120, 121, 122 and 123 are left: 123 - 120 + 1 = 4,
    // which is below the limit of 10.
    EXPECT_EQ(TVerificacaoImpresso::MaxMarcacaoPoltrona(QStringLiteral("00016"), QStringLiteral("701"),
                                                        QStringLiteral("D-1"), 120),
              4);
    // This overload takes the end of the range and the typed number. On the last number of the
    // range exactly one seat remains: 200 - 200 + 1 = 1.
    EXPECT_EQ(TVerificacaoImpresso::MaxMarcacaoPoltrona(200, 200), 1);
    // The plain sum gives 123 - 130 + 1 = -6, and the answer must still be 1, never zero or a
    // negative count.
    EXPECT_EQ(TVerificacaoImpresso::MaxMarcacaoPoltrona(123, 130), 1) << "past the range the limit is not lifted";
}

} // namespace
} // namespace confirmacaoImpresso
