// The receipt at the counter: the documents against the titles' total with interest, a discount, a
// surcharge or a balance title for the difference and the right it needs, all in one transaction
// that a concurrent receipt or a failed balance title rolls back whole.

#include "KyMessages.h"
#include "RecebimentoContas.h"
#include "financeiro_apoio.h"

namespace financeiro {
namespace {

// Every test starts from the same two unpaid titles of one contract. Receber builds the request
// and writes nothing, the test passes it to GravarRecebimento, and Estado reads back what the
// database then holds, so a refusal can be shown to have left no trace.
class Recebimento : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
        // The two values add up to 150.00, the default total in Receber. Neither title is overdue
        // on Receber's default day, 10 April, so no interest enters unless a test picks a later
        // date.
        m_t1 = Titulo(contrato, QStringLiteral("5.1-1"), "100.00", "2026-04-10");
        m_t2 = Titulo(contrato, QStringLiteral("5.1-2"), "50.00", "2026-04-20");
    }

    // The amount paid and the total are separate arguments because the total stands for what the
    // user saw on the list, which GravarRecebimento compares with its own sum. The right to
    // receive a different amount is granted here; a test about that right takes it away
    // afterwards.
    TRecebimento Receber(const char* pago, const char* dia = "2026-04-10", const char* total = "150.00")
    {
        TRecebimento r;
        r.Titulos = {m_t1, m_t2};
        r.DataRecebimento = QDate::fromString(QString::fromLatin1(dia), Qt::ISODate);
        r.TotalTitulos = moeda(total);
        r.Documentos = {{QStringLiteral("000123"), r.DataRecebimento, SDocumentoCheque, QString(), moeda(pago)}};
        r.Usuario_Id = 1;
        r.DireitoValorMenor = true;
        return r;
    }

    // Receipts, their documents, the titles' marks and the balance titles, in one text.
    static QString Estado()
    {
        // Four sections split by '/', with rows split by '|'. A refused receipt leaves the first,
        // second and fourth empty, hence the "//" + kAbertos + "/" in the tests. Historico tells
        // the titles of SetUp (null) from the balance titles. A balance title reads "1 Acerto de
        // recebimento 30.0000 1 20 3 1": number equal to its id, history, value, due date as
        // expected, client, document type, and origin in the latest receipt.
        return Lista(QStringLiteral(
                   "SELECT CONCAT('R ', Desconto, ' ', Acrescimo, ' ', Usuario_Id) FROM ContaRecebimento"))
               + QLatin1Char('/')
               + Lista(QStringLiteral("SELECT CONCAT(Documento, ' ', Numero, ' ', DataRecebimento, ' ', Valor)"
                                      " FROM ContaRecebimentoItem"))
               + QLatin1Char('/')
               + Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', IFNULL(DataRecebimento, '-'), ' ',"
                                      " IFNULL(DataCaixa, '-'), ' ', ContaRecebimento_Id IS NOT NULL)"
                                      " FROM ContaReceber WHERE Historico IS NULL ORDER BY Id"))
               + QLatin1Char('/')
               + Lista(QStringLiteral("SELECT CONCAT(Numero = Id, ' ', Historico, ' ', Valor, ' ',"
                                      " DataVencimento = GREATEST(CURRENT_DATE, '2026-04-10'), ' ',"
                                      " Pessoa_Id_Cliente, ' ', TipoDocumento_Id, ' ', ContaRecebimento_Id_Origem ="
                                      " (SELECT MAX(Id) FROM ContaRecebimento)) FROM ContaReceber"
                                      " WHERE Historico IS NOT NULL"));
    }

    int m_t1 = 0;
    int m_t2 = 0;
};

// The third section of Estado for titles left alone: number, no receipt date, no cash date, not
// linked to a receipt.
const QString kAbertos = QStringLiteral("5.1-1 - - 0|5.1-2 - - 0");
// The same section after a receipt on 10 April. The second title is paid before its due date and
// still takes the receipt's day in both dates.
const QString kPagos = QStringLiteral("5.1-1 2026-04-10 2026-04-10 1|5.1-2 2026-04-10 2026-04-10 1");

TEST_F(Recebimento, DiferencaEntreDocumentosETitulos)
{
    // saldo is the answer given when the code asks whether to create a balance title; a null erro
    // means the receipt must go through.
    struct Caso {
        const char* pago;
        bool direito;
        bool saldo;
        const char* erro;
        QString estado;
    };
    // Against a total of 150.00, paying 160.00 records a surcharge of 10.00, and without the right
    // it is refused with the same message as a shortfall. Paying 90.00 falls 60.00 short, more
    // than the smallest title of 50.00, so neither the right nor a balance title saves it.
    const Caso casos[] = {
        {"150.00", false, false, nullptr, "R 0.0000 0.0000 1/Cheque 000123 2026-04-10 150.0000/" + kPagos + "/"},
        {"160.00", true, false, nullptr, "R 0.0000 10.0000 1/Cheque 000123 2026-04-10 160.0000/" + kPagos + "/"},
        {"160.00", false, false, "Usuário sem permissão para recebimento de títulos com valor menor que o calculado.",
         "//" + kAbertos + "/"},
        // 120 is short by less than the smallest title (150 - 50): a discount, or a balance title.
        {"120.00", true, false, nullptr, "R 30.0000 0.0000 1/Cheque 000123 2026-04-10 120.0000/" + kPagos + "/"},
        {"120.00", true, true, nullptr,
         "R 0.0000 0.0000 1/Cheque 000123 2026-04-10 120.0000/" + kPagos + "/1 Acerto de recebimento 30.0000 1 20 3 1"},
        {"120.00", false, true, "Usuário sem permissão para recebimento de títulos com valor menor que o calculado.",
         "//" + kAbertos + "/"},
        {"90.00", true, true,
         "Os documentos digitados não são suficientes para o recebimento dos títulos selecionados!.",
         "//" + kAbertos + "/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pago) + (c.direito ? " com direito" : " sem direito"));
        // The framework runs SetUp once per test, not once per case. Without this call the second
        // case would find the titles already paid by the first. It must come before Receber, which
        // copies the title ids.
        SetUp();
        TRecebimento r = Receber(c.pago);
        r.DireitoValorMenor = c.direito;
        int perguntas = 0;
        const auto erro = Erro([&] {
            // The comma operator counts the question and then gives the case's answer. The balance
            // title is inserted through the same connection as the receipt, which keeps both in
            // one transaction.
            GravarRecebimento(
                C(), r, [&] { return ++perguntas, c.saldo; },
                [&](const TTituloSaldo& s) { InserirTituloSaldo(C(), s); });
        });
        EXPECT_EQ(erro.value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString());
        EXPECT_EQ(Estado(), c.estado);
        // Only a shortfall asks about the balance title.
        EXPECT_EQ(perguntas, !c.erro && QByteArray(c.pago) == "120.00" ? 1 : 0);
    }
}

// Interest is part of the total that the documents have to match, and the day of payment decides
// how much there is.
TEST_F(Recebimento, JurosAteODiaDoPagamento)
{
    // Grace days of 3: on the 13th the first title is not late yet; on the 28th it is 15 days late
    // (1.00 at 2 % a month) and the second 5 days (0.1666… → 0.17).
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), Receber("150.00", "2026-04-13"), {}, {}); }), std::nullopt);
    // The first receipt paid both titles. A paid title is refused with the same message as a
    // changed total, so without fresh titles the next check would pass for the wrong reason.
    SetUp();
    // The list read before the interest ran: the total differs and nothing is written.
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), Receber("150.00", "2026-04-28"), {}, {}); }), SMsgDadosAlterados);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaRecebimento")), 0);
    // 100.00 + 1.00 and 50.00 + 0.17 make 151.17, given both as the total and as the amount paid.
    // Interest is not a surcharge, so both difference columns stay at zero.
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), Receber("151.17", "2026-04-28", "151.17"), {}, {}); }), std::nullopt);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Desconto, ' ', Acrescimo) FROM ContaRecebimento")),
              QStringLiteral("0.0000 0.0000"));
}

TEST_F(Recebimento, OutroRecebimentoDoMesmoTitulo)
{
    // A second connection plays the other workstation. Its receipt is finished before C() tries,
    // so this covers a list gone stale, not two receipts running at the same moment.
    auto outra = KyTestDb::instance().connect();
    TRecebimento r = Receber("150.00");
    EXPECT_EQ(Erro([&] { GravarRecebimento(*outra, r, {}, {}); }), std::nullopt);
    // The same list received at the other workstation is refused whole.
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), r, {}, {}); }), SMsgDadosAlterados);
    // Total and document are brought down to 50.00 together with the list, so the amounts agree
    // and the refusal can come from nothing but the title being paid already.
    r.Titulos = {m_t2};
    r.TotalTitulos = moeda("50.00");
    r.Documentos.front().Valor = moeda("50.00");
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), r, {}, {}); }), SMsgDadosAlterados);
    // The one receipt and its one document are those of the other connection; both refused
    // attempts left nothing behind.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaRecebimento")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaRecebimentoItem")), 1);
}

TEST_F(Recebimento, TituloDeSaldoCanceladoDesfazORecebimento)
{
    const auto erro = Erro([&] {
        GravarRecebimento(
            C(), Receber("120.00"), [] { return true; },
            [&](const TTituloSaldo& s) {
                // 150.00 less the 120.00 paid.
                EXPECT_EQ(s.Valor, moeda("30.00"));
                InserirTituloSaldo(C(), s);
                // Raised after the insert on purpose: the balance title is already written at this
                // point, so the empty state below shows that it is undone along with the receipt.
                RaiseError(QStringLiteral("Título de saldo cancelado."));
            });
    });
    EXPECT_EQ(erro, QStringLiteral("Título de saldo cancelado."));
    EXPECT_EQ(Estado(), "//" + kAbertos + "/");
}

TEST_F(Recebimento, TipoDoDocumentoDigitado)
{
    // Case, surrounding blanks and the accent do not matter, and a shortened word is enough. A
    // lone "C" means cheque although the card's name starts with it too; it takes "car" to reach
    // the card. Empty text gives an empty type and no error.
    const std::pair<const char*, QString> casos[] = {
        {" d ", SDocumentoDinheiro},      {"DIN", SDocumentoDinheiro},
        {"dinheiro", SDocumentoDinheiro}, {"C", SDocumentoCheque},
        {"ch", SDocumentoCheque},         {"Cheque", SDocumentoCheque},
        {"car", SDocumentoCartao},        {"CARTAO", SDocumentoCartao},
        {"Cartão", SDocumentoCartao},     {"", QString()},
    };
    for (const auto& [digitado, tipo] : casos)
        EXPECT_EQ(DocumentoRecebido(QString::fromUtf8(digitado)), tipo) << digitado;
    // Text that matches no type raises an error instead of falling back to a default.
    EXPECT_EQ(Erro([] { DocumentoRecebido(QStringLiteral("Pix")); }),
              QStringLiteral("Valor inválido no campo 'Tipo Documento'"));
}

} // namespace
} // namespace financeiro
