// The per-ticket discount record over the legacy ticket schema.

#include "engines_support.h"

#include "KyDescontoPassagemTS.h"
#include "SqlTransaction.h"

namespace {

// Ticket 00001 / BPR / 1 / 123 as the sale screens hand it over (model and series padded, the
// number short), and another ticket's discount that nothing here may touch.
class DescontoPassagemTest : public VendaTest {
protected:
    // The base fixture runs first because the statements and the connection below belong to the
    // database it prepares. Header 900 is the bystander: later queries in these tests leave it out
    // by its Id, so a count of headers shows what the record itself wrote or left behind.
    void SetUp() override
    {
        VendaTest::SetUp();
        // The bystander's ticket number differs from the tested one by a single digit, 0000000124
        // against 0000000123, and shares company, model, series and kind. A delete or update that
        // forgot the number in its condition would hit this row.
        exec({QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Agencia) VALUES (900, '0003')"),
              QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                             " ValorDesconto) VALUES (900, '00001', 'BPR', '1', '0000000124', 'Efetivo', 3)")});
        // The keys are set padded and short on purpose. They reach the table trimmed and
        // zero-filled, but the refusal message quotes them as they are held here, so both forms
        // are pinned by the tests below.
        d.Connection = &dm.Connection;
        d.Empresa = QStringLiteral("00001");
        d.Modelo = QStringLiteral("       BPR");
        d.Serie = QStringLiteral("    1");
        d.Bilhete = QStringLiteral("123");
        d.Agencia = QStringLiteral("0002");
        d.UsuarioZVD = QStringLiteral("Z31");
        d.Nome = QStringLiteral("ANA PAULA");
        d.Telefone = QStringLiteral("41999990000");
        d.DataHoraGravacao = TDateTime::fromDateTime(2031, 3, 9, 14, 25, 10);
        d.ReciboManual = true;
    }

    // An item of the ticket under header 1 (inserted when the case starts with items).
    static QString item(const char* tipo, const char* valor, bool noCaixa = false)
    {
        // Passing true for noCaixa fills DataCaixa, which marks the amount as already tied to the
        // cash closing; false leaves it NULL and open to change. Desconto_Id is fixed at 1, so a
        // case that uses this item has to insert the header with Id 1 before it.
        return QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                              " ValorDesconto, DataCaixa) VALUES (1, '00001', 'BPR', '1', '0000000123', '%1', %2, %3)")
            .arg(QString::fromLatin1(tipo), QString::fromLatin1(valor),
                 noCaixa ? QStringLiteral("'2031-03-09'") : QStringLiteral("NULL"));
    }

    // The ticket's kinds with their amounts, and its headers: "Efetivo=10.00 Recurso=5.00 | 1".
    QString estado()
    {
        // GROUP_CONCAT gives NULL over no rows, and IFNULL turns that into an empty text, so a
        // ticket without discounts reads " | 0". Ordering by Tipo keeps the result independent of
        // the order of writing. Items are picked by ticket number and headers by Id, so a header
        // left without items still shows in the count.
        return texto(QStringLiteral(
                   "SELECT IFNULL(GROUP_CONCAT(CONCAT(Tipo, '=', CAST(ValorDesconto AS DECIMAL(12,2))) ORDER BY Tipo"
                   " SEPARATOR ' '), '') FROM RoDaz.DescontoItem WHERE Bilhete = '0000000123'"))
               + QStringLiteral(" | ") + texto(QStringLiteral("SELECT COUNT(*) FROM RoDaz.Desconto WHERE Id <> 900"));
    }

    TKyDescontoPassagem d;
};

TEST_F(DescontoPassagemTest, EachKindIsRecordedChangedOrRemovedUnderOneHeaderPerTicket)
{
    // The padded values come back unchanged: one space after "modelo:" plus the seven of the
    // padding, and one after "série:" plus four. Trimming d's fields before building the message
    // would break this text.
    const QString caixa = QStringLiteral("O desconto Efetivo desta passagem já está vinculado ao caixa.\rEmpresa: "
                                         "00001, modelo:        BPR, série:     1,"
                                         " bilhete: 123.");
    // The statements in antes build the starting state, depois is written in the form estado()
    // returns, and an empty erro means that Gravar must raise nothing.
    struct Caso {
        const char* nome;
        QStringList antes;
        const char* tipo;
        const char* valor;
        const char* depois;
        QString erro = {};
    };
    const QString cabecalho = QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Agencia) VALUES (1, '0002')");
    // clang-format off
    const Caso casos[] = {
        {"a first kind brings its header", {}, "Efetivo", "10", "Efetivo=10.00 | 1"},
        {"a second kind shares the header", {cabecalho, item("Recurso", "5")}, "Efetivo", "10", "Efetivo=10.00 Recurso=5.00 | 1"},
        {"a changed amount", {cabecalho, item("Efetivo", "10")}, "Efetivo", "12.5", "Efetivo=12.50 | 1"},
        {"the same amount after the cash closing", {cabecalho, item("Efetivo", "10", true)}, "Efetivo", "10", "Efetivo=10.00 | 1"},
        {"removing one of two kinds keeps the header", {cabecalho, item("Recurso", "5"), item("Efetivo", "10")}, "Efetivo", "0", "Recurso=5.00 | 1"},
        {"removing the only kind takes the header", {cabecalho, item("Efetivo", "10")}, "Efetivo", "-1", " | 0"},
        {"nothing to remove writes nothing", {}, "Efetivo", "0", " | 0"},
        {"a change after the cash closing", {cabecalho, item("Efetivo", "10", true)}, "Efetivo", "12", "Efetivo=10.00 | 1", caixa},
        {"a removal after the cash closing", {cabecalho, item("Recurso", "5"), item("Efetivo", "10", true)}, "Efetivo", "0", "Efetivo=10.00 Recurso=5.00 | 1", caixa},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Items go before headers, so no item is left pointing at a deleted header. Without this
        // reset a case would start from the rows of the previous one; the 900 rows stay for the
        // check at the end of the loop.
        exec({QStringLiteral("DELETE FROM RoDaz.DescontoItem WHERE Desconto_Id <> 900"),
              QStringLiteral("DELETE FROM RoDaz.Desconto WHERE Id <> 900")});
        exec(c.antes);
        // An amount of zero or less removes the kind, as the "0" and "-1" cases show. With
        // DataCaixa filled, 10 over 10 passes because nothing changes, while 12 over 10 is refused
        // and the table must still read 10.00.
        EXPECT_EQ(erroDe([&] { d.Gravar(QString::fromLatin1(c.tipo), reais(c.valor)); }), c.erro) << c.nome;
        EXPECT_EQ(estado(), QString::fromLatin1(c.depois)) << c.nome;
        // Checked after every case, refused ones included, so a statement that reaches beyond the
        // ticket is reported with the name of the case that caused it.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem WHERE Desconto_Id = 900")), 1)
            << c.nome;
    }
}

TEST_F(DescontoPassagemTest, TheHeaderTakesTheSaleAndTheItemTheTicketKeysZeroFilled)
{
    // Two separate calls, so the second has to find the header that the first created. The sale's
    // fields are then read from a single header row; a second header would make the query return
    // more than one.
    d.Gravar(QStringLiteral("Recurso"), reais("4.25"));
    d.Gravar(QStringLiteral("Limite"), reais("1.5"));
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Agencia, UsuarioZVD, Nome, Telefone, DataGravacao, HoraGravacao, ReciboManual)"
                  " FROM RoDaz.Desconto WHERE Id <> 900")),
              QStringLiteral("0002|Z31|ANA PAULA|41999990000|2031-03-09|14:25:10|1"));
    // DISTINCT folds the two items into one text only if their four keys are identical. If one
    // kind were stored with other padding, the result would hold two texts joined by a comma and
    // the comparison would fail.
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', Empresa, Modelo, Serie, Bilhete))"
                                   " FROM RoDaz.DescontoItem WHERE Desconto_Id <> 900")),
              QStringLiteral("00001|BPR|1|0000000123"))
        << "three digits get seven leading zeros; model and series trimmed";
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(DISTINCT Desconto_Id) FROM RoDaz.DescontoItem WHERE Desconto_Id <> 900")),
        1);

    // A number longer than ten characters keeps its first ten.
    d.Bilhete = QStringLiteral("123456789012");
    // The stored key is ten characters wide: 123 is filled up to 0000000123, while 123456789012 is
    // cut from the right to 1234567890. The same record object is used for another ticket just by
    // changing its fields.
    d.Gravar(QStringLiteral("Efetivo"), reais("2"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem WHERE Bilhete = '1234567890'")), 1);
}

TEST_F(DescontoPassagemTest, SeveralKindsAtOnceEndAsEachInTurnAndARefusalLeavesNoneOfThem)
{
    using Tipos = std::vector<std::pair<QString, Currency>>;
    // Builds one kind with its amount from literals, converting the decimal text to Currency so
    // that 1.5 is not passed through a binary floating-point number.
    const auto k = [](const char* tipo, const char* valor) {
        return std::pair{QString::fromLatin1(tipo), reais(valor)};
    };
    const QString cabecalho = QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Agencia) VALUES (1, '0002')");
    struct Caso {
        const char* nome;
        QStringList antes;
        Tipos tipos;
        const char* depois;
    };
    // clang-format off
    const Caso casos[] = {
        {"a new ticket's kinds under one header", {}, {k("Recurso", "2"), k("Efetivo", "3"), k("Autorizado", "0"), k("Limite", "1.5")},
         "Efetivo=3.00 Limite=1.50 Recurso=2.00 | 1"},
        {"a removal, a closed amount kept and a new kind", {cabecalho, item("Recurso", "5"), item("Efetivo", "10", true)},
         {k("Recurso", "0"), k("Efetivo", "10"), k("Limite", "2")}, "Efetivo=10.00 Limite=2.00 | 1"},
        {"the last kind removed takes its header, the next brings one", {cabecalho, item("Recurso", "5")},
         {k("Recurso", "0"), k("Limite", "2")}, "Limite=2.00 | 1"},
        {"a kind given twice keeps the second amount", {}, {k("Efetivo", "3"), k("efetivo", "4")}, "Efetivo=4.00 | 1"},
        {"a kind recorded and removed at once", {}, {k("Efetivo", "3"), k("Recurso", "1"), k("Efetivo", "0")}, "Recurso=1.00 | 1"},
    };
    // clang-format on
    const auto limpar = [&](const QStringList& antes) {
        // The same reset runs twice per case, so the one-by-one run and the list run start from
        // identical rows and their results can be compared.
        exec({QStringLiteral("DELETE FROM RoDaz.DescontoItem WHERE Desconto_Id <> 900"),
              QStringLiteral("DELETE FROM RoDaz.Desconto WHERE Id <> 900")});
        exec(antes);
    };
    // Lists the distinct headers that the ticket's items point at. A comma in the answer means
    // that two kinds ended under different headers.
    const QString headers =
        QStringLiteral("SELECT GROUP_CONCAT(DISTINCT Desconto_Id) FROM RoDaz.DescontoItem WHERE Desconto_Id <> 900");
    // The one-by-one result is the reference for the list form. With Recurso at 5, the list
    // Recurso 0, Limite 2 first removes the last item and its header, then needs a new header, so
    // the final count is 1 and not 0. Efetivo 3 followed by efetivo 4 ends as one row of 4.00, so
    // the kind is matched without regard to case.
    for (const Caso& c : casos) {
        limpar(c.antes);
        for (const auto& [tipo, valor] : c.tipos)
            d.Gravar(tipo, valor);
        const QString emSequencia = estado();
        limpar(c.antes);
        d.Gravar(c.tipos);
        EXPECT_EQ(estado(), emSequencia) << c.nome;
        // The comparison with the sequence alone would pass if both forms were wrong in the same
        // way, so the expected text is checked as well.
        EXPECT_EQ(estado(), QString::fromLatin1(c.depois)) << c.nome;
        EXPECT_EQ(texto(headers).contains(QLatin1Char(',')), false) << c.nome << ": one header per ticket";
    }

    // Outside a transaction the kinds go together or not at all.
    limpar({cabecalho, item("Efetivo", "10", true)});
    // Recurso 4 would be accepted by itself and comes first in the list; Efetivo from 10 to 12 is
    // refused because its DataCaixa is filled. The state read afterwards has to lack Recurso,
    // which proves that the first write was undone.
    EXPECT_FALSE(erroDe([&] { d.Gravar(Tipos{k("Recurso", "4"), k("Efetivo", "12")}); }).isEmpty());
    EXPECT_EQ(estado(), QStringLiteral("Efetivo=10.00 | 1"));
}

TEST_F(DescontoPassagemTest, InsideTheTicketsTransactionTheCallerDecides)
{
    // The transaction is opened before the discounts are recorded, so Gravar has to join it. A
    // commit inside Gravar would make the rollback below come too late.
    SqlTransaction venda(dm.Connection);
    d.Gravar(QStringLiteral("Efetivo"), reais("10"));
    d.Gravar(QStringLiteral("Autorizado"), reais("2"));
    EXPECT_TRUE(dm.Connection.InTransaction()) << "no commit of its own";
    venda.rollback();
    // Both kinds and their header must be gone, since one rollback covers everything written since
    // the transaction began.
    EXPECT_EQ(estado(), QStringLiteral(" | 0")) << "the ticket's rollback takes its discounts";
}

} // namespace
