// The rules of a pass straight against the tables: the institutions' parameter read as numbers
// only, the number in force within an institution (also while another workstation confirms one),
// overlapping periods, the situation history, the confirmation's prerequisites and the way back
// to pending.

#include "PessoaPasse.h"

#include "pessoas_passe_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <future>
#include <thread>

namespace passeTestes {

using lugares::Erro;
using lugares::Texto;

TEST(PasseParametro, InstituicoesSoComoNumeros)
{
    const QString recusa = QStringLiteral("Valor inválido no parâmetro PasseInstituicaoPermitida: %1");
    struct Caso {
        const char* valor;
        const char* filtro; // nullptr: refused, naming the part
        const char* parte = "";
    };
    const Caso casos[] = {
        {"12,34", "Pessoa.Id IN (12,34)"},
        {" 7 , 008 ", "Pessoa.Id IN (7,8)"},
        {"9961", "Pessoa.Id IN (9961)"},
        {"", "1 = 0"},
        {"   ", "1 = 0"},
        {"12,abc", nullptr, "abc"},
        {"12;13", nullptr, "12;13"},
        {"1) OR (1=1", nullptr, "1) OR (1=1"},
        {"12,", nullptr, ""},
        {"-5", nullptr, "-5"},
        {"99999999999", nullptr, "99999999999"},
    };
    for (const Caso& c : casos) {
        QString filtro;
        const auto erro = Erro([&] { filtro = FiltroInstituicoesPermitidasPasse(QString::fromUtf8(c.valor)); });
        if (c.filtro) {
            EXPECT_EQ(erro, std::nullopt) << c.valor;
            EXPECT_EQ(filtro, QString::fromUtf8(c.filtro)) << c.valor;
        } else {
            EXPECT_EQ(erro, recusa.arg(QString::fromUtf8(c.parte))) << c.valor;
        }
    }
}

class PasseRegras : public PasseTeste {};

// A second pass with the number of the institution is refused only while a confirmed pass with
// that number, not cancelled, has a period not cancelled that covers today.
TEST_F(PasseRegras, NumeroUnicoNaInstituicaoEnquantoEmVigor)
{
    const QString duplicado = QStringLiteral("Já existe um passe com o mesmo número para esta instituição.");
    struct Caso {
        const char* caso;
        bool confirmado;
        const char* inicio;
        const char* fim;
        bool periodoCancelado;
        std::vector<const char*> situacoes;
        bool recusado;
    };
    const Caso casos[] = {
        {"in force", true, "CURRENT_DATE", "CURRENT_DATE", false, {"Normal"}, true},
        {"open period", true, "NULL", "NULL", false, {}, true},
        {"pending", false, "NULL", "NULL", false, {"Normal"}, false},
        {"ended yesterday", true, "'2020-01-01'", "DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)", false, {"Normal"}, false},
        {"starts tomorrow", true, "DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)", "NULL", false, {"Normal"}, false},
        {"period cancelled", true, "NULL", "NULL", true, {"Normal"}, false},
        {"pass cancelled", true, "NULL", "NULL", false, {"Normal", "CANCELADO"}, false},
        {"cancelled, then normal again", true, "NULL", "NULL", false, {"Cancelado", "Normal"}, true},
    };
    for (const Caso& c : casos) {
        SetUp();
        const int existente = Passe("N1", kInstituicao, c.confirmado);
        Vigencia(existente, QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim), c.periodoCancelado);
        for (const char* s : c.situacoes)
            Situacao(existente, s);
        const auto novo = Erro([&] { VerificarNumeroPasse(C(), Variant(), QStringLiteral("N1"), kInstituicao); });
        EXPECT_EQ(novo, c.recusado ? std::optional(duplicado) : std::nullopt) << c.caso;
        // The pass itself, another institution and another number always pass.
        EXPECT_EQ(Erro([&] { VerificarNumeroPasse(C(), Variant(existente), QStringLiteral("N1"), kInstituicao); }),
                  std::nullopt)
            << c.caso;
        EXPECT_EQ(Erro([&] { VerificarNumeroPasse(C(), Variant(), QStringLiteral("N1"), kOutraInstituicao); }),
                  std::nullopt)
            << c.caso;
        EXPECT_EQ(Erro([&] { VerificarNumeroPasse(C(), Variant(), QStringLiteral("N2"), kInstituicao); }), std::nullopt)
            << c.caso;
    }
}

// Another workstation is confirming a pass of the same number and commits while this check runs:
// the check waits for it and refuses, instead of passing on the rows committed before.
TEST_F(PasseRegras, NumberConfirmedAtOnceByAnotherWorkstation)
{
    const int outro = Passe("N7");
    Vigencia(outro, QStringLiteral("NULL"), QStringLiteral("NULL"));

    std::promise<void> travado;
    bool esperou = false;
    std::thread estacao([&travado, &esperou, outro] {
        const auto conexao = KyTestDb::instance().connect();
        SqlConnection& c = *conexao;
        c.StartTransaction();
        KyExecSQL(c, QStringLiteral("SELECT Id FROM Pessoa WHERE Id = 9961 FOR UPDATE"));
        KyExecSQL(c, QStringLiteral("UPDATE PessoaPasse SET Confirmado = 1 WHERE Id = :Id"), {{"Id", outro}});
        travado.set_value();
        esperou = KyEsperarTravas();
        c.Commit();
    });
    travado.get_future().wait();
    const auto erro = Erro([&] { VerificarNumeroPasse(C(), Variant(), QStringLiteral("N7"), kInstituicao); });
    estacao.join();
    EXPECT_TRUE(esperou) << "the check waits for the other workstation's lock";
    EXPECT_EQ(erro, QStringLiteral("Já existe um passe com o mesmo número para esta instituição."));
}

// A period that shares a day with another period of the pass is refused; a cancelled period and
// the period itself do not count; missing bounds are open.
TEST_F(PasseRegras, VigenciasSobrepostas)
{
    const QString msg = QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.");
    const int passe = Passe("V1");
    const int marco = Vigencia(passe, QStringLiteral("'2026-03-01'"), QStringLiteral("'2026-03-31'"));
    Vigencia(passe, QStringLiteral("'2026-06-01'"), QStringLiteral("'2026-06-30'"), true);
    // A period of another pass never counts.
    Vigencia(Passe("V2"), QStringLiteral("NULL"), QStringLiteral("NULL"));
    const auto data = [](const char* d) {
        return d ? Variant(TDateTime::fromQDate(QDate::fromString(QString::fromLatin1(d), Qt::ISODate)))
                 : Variant::null();
    };
    struct Caso {
        const char* inicio;
        const char* fim;
        bool recusado;
    };
    const Caso casos[] = {
        {"2026-03-31", "2026-04-10", true}, // touches the last day
        {"2026-02-15", "2026-03-01", true}, // touches the first day
        {"2026-03-05", "2026-03-06", true}, // inside
        {"2026-02-01", "2026-04-30", true}, // around
        {nullptr, "2026-03-01", true},      // open start
        {"2026-03-10", nullptr, true},      // open end
        {nullptr, nullptr, true},           {"2026-04-01", "2026-04-30", false}, {"2026-02-01", "2026-02-28", false},
        {nullptr, "2026-02-28", false},     {"2026-06-10", "2026-06-20", false}, // only over the cancelled period
    };
    for (const Caso& c : casos) {
        const auto erro = Erro([&] { VerificarVigenciaPasse(C(), passe, Variant(), data(c.inicio), data(c.fim)); });
        EXPECT_EQ(erro, c.recusado ? std::optional(msg) : std::nullopt)
            << (c.inicio ? c.inicio : "-") << " " << (c.fim ? c.fim : "-");
    }
    // The March period moved within itself.
    EXPECT_EQ(Erro([&] { VerificarVigenciaPasse(C(), passe, Variant(marco), data("2026-03-02"), data("2026-04-15")); }),
              std::nullopt);
}

// The situation history grows by one row a change, stamped by the server; the current situation,
// however it is written, and anything after "Cancelado" are refused, as is a pass not confirmed.
TEST_F(PasseRegras, SituacoesDoPasse)
{
    const QString ativa = QStringLiteral("Esta situação já está ativa.");
    const int passe = Passe("S1");
    EXPECT_EQ(
        Erro([&] { IncluirSituacaoPasse(C(), passe, QStringLiteral("Normal"), QStringLiteral("N"), kUsuario, true); }),
        QStringLiteral("Este registro não foi confirmado."));
    // Without the confirmation: the first situation of a new pass.
    IncluirSituacaoPasse(C(), passe, QStringLiteral("Normal"), QStringLiteral("Sistema"), kUsuario, false);
    KyExecSQL(C(), QStringLiteral("UPDATE PessoaPasse SET Confirmado = 1 WHERE Id = :Id"), {{"Id", passe}});
    for (const char* mesma : {"Normal", "NORMAL", "normal"})
        EXPECT_EQ(Erro([&] {
                      IncluirSituacaoPasse(C(), passe, QString::fromLatin1(mesma), QStringLiteral("X"), kUsuario, true);
                  }),
                  ativa)
            << mesma;
    IncluirSituacaoPasse(C(), passe, QStringLiteral("Bloqueado"), QStringLiteral("DOCUMENTO VENCIDO"), kUsuario, true);
    IncluirSituacaoPasse(C(), passe, QStringLiteral("Cancelado"), QStringLiteral("A PEDIDO"), kUsuario, true);
    for (const char* depois : {"Normal", "Cancelado", "Pendente"})
        EXPECT_EQ(Erro([&] {
                      IncluirSituacaoPasse(C(), passe, QString::fromLatin1(depois), QStringLiteral("X"), kUsuario,
                                           true);
                  }),
                  QStringLiteral("Operação não permitida porque o passe está cancelado."))
            << depois;
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', Situacao, Obs, Usuario_Id,"
                             " DataOperacao = CURRENT_DATE, HoraOperacao IS NOT NULL) ORDER BY Id)"
                             " FROM PessoaPasseSituacao WHERE PessoaPasse_Id = ")
              + QString::number(passe)),
        QStringLiteral("Normal/Sistema/9970/1/1,Bloqueado/DOCUMENTO VENCIDO/9970/1/1,Cancelado/A PEDIDO/9970/1/1"));
}

// A confirmation needs a period, then a state; back to pending only undoes a confirmation.
TEST_F(PasseRegras, ConfirmacaoEVoltaAPendente)
{
    const int passe = Passe("C1");
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoPasse(C(), passe); }),
              QStringLiteral("Falta informar a vigência do passe."));
    UF(passe, kUFA);
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoPasse(C(), passe); }),
              QStringLiteral("Falta informar a vigência do passe."));
    Vigencia(passe, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoPasse(C(), passe); }), std::nullopt);
    KyExecSQL(C(), QStringLiteral("DELETE FROM PessoaPasseUF"));
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoPasse(C(), passe); }),
              QStringLiteral("Falta informar as UFs permitidas para o respectivo passe."));

    EXPECT_FALSE(VoltarPassePendente(C(), passe));
    KyExecSQL(C(), QStringLiteral("UPDATE PessoaPasse SET Confirmado = 1 WHERE Id = :Id"), {{"Id", passe}});
    EXPECT_EQ(Erro([&] { VerificarPasseEditavel(C(), passe); }), QStringLiteral("Este registro já foi confirmado."));
    EXPECT_TRUE(VoltarPassePendente(C(), passe));
    EXPECT_EQ(Erro([&] { VerificarPasseEditavel(C(), passe); }), std::nullopt);
    EXPECT_EQ(Erro([&] { VerificarPasseEditavel(C(), 0); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace passeTestes
