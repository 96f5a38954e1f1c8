// The TotalBus file reader as tables: the fields cleaned, the amounts in cents under each decimal
// separator (exact, with those keeping more than two decimals flagged), the separator detected,
// and whole files with a header, seats, dates, numbers, NULL and empty texts and a short line.

#include "Exception.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "TotalBusLeitura.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace leituraTeste {

using namespace totalbus;

// ExtrairCampo consumes its argument: it returns the cleaned field and leaves in the line only
// what follows the separator, so each case compares both. A last field with no separator after it
// leaves an empty rest.
TEST(LeituraTotalBus, FieldsArePeeledAndCollapsed)
{
    struct Caso {
        const char* Linha;
        const char* Campo;
        const char* Resto;
    };
    // Wrapping pairs come off from the outside in, blanks included: "[ A ]" loses the quotes, then
    // the brackets, then the inner blanks. A pair that does not match, as in {Y), stays as text,
    // and the doubled quote inside O''NEIL becomes a single one.
    const Caso casos[] = {
        {"  \"\"ANA  MARIA\"\"  ;X", "ANA MARIA", "X"},
        {"(X);", "X", ""},
        {"\"[ A ]\"", "A", ""},
        {"'O''NEIL'", "O'NEIL", ""},
        {"\"A;B\"", "\"A", "B\""}, // no quoting: the separator inside splits
        {"{Y)", "{Y)", ""},
        {"\"\"", "", ""},
        {";", "", ""},
    };
    for (const Caso& c : casos) {
        QString linha = QString::fromUtf8(c.Linha);
        EXPECT_EQ(ExtrairCampo(linha, QLatin1Char(';')), QString::fromUtf8(c.Campo)) << c.Linha;
        EXPECT_EQ(linha, QString::fromUtf8(c.Resto)) << c.Linha;
    }
}

TEST(LeituraTotalBus, AmountsInCentsExactly)
{
    struct Caso {
        const char* Texto;
        char Decimal;
        std::int64_t Raw; // four decimals
        bool MaisDeDuas;
        bool Fora;
    };
    // The text counts cents and Raw has four decimals of the currency unit, so one cent is 100
    // raw: 2550 gives 255000, that is 25.50. A fraction of a cent is kept and flagged: 12.5 cents
    // give 1250, and 12,345 cents give 1234.5, rounded to 1235. "R$ 12,00" has only zeros after
    // the separator and is not flagged. Malformed text gives zero with no flag, while a number too
    // large gives zero with Fora set.
    const Caso casos[] = {
        {"2550", ',', 255000, false, false},
        {"1.234,56", ',', 123456, true, false},
        {"1,234.56", '.', 123456, true, false},
        {"12.5", '.', 1250, true, false},
        {"12,345", ',', 1235, true, false},
        {"abc", ',', 0, false, false},
        {"", ',', 0, false, false},
        {"-150", ',', -15000, false, false},
        {"R$ 12,00", ',', 1200, false, false},
        {"--5", ',', 0, false, false},
        {"5-", ',', 0, false, false},
        {"1,2,3", ',', 0, false, false},
        {"99999999999999", ',', 0, false, true},
        {"999999999999", ',', 99999999999900, false, false},
    };
    for (const Caso& c : casos) {
        const TValorLido v = LerValor(QString::fromUtf8(c.Texto), QLatin1Char(c.Decimal));
        EXPECT_EQ(v.Valor.raw(), c.Raw) << c.Texto;
        EXPECT_EQ(v.MaisDeDuasCasas, c.MaisDeDuas) << c.Texto;
        EXPECT_EQ(v.ForaDoLimite, c.Fora) << c.Texto;
    }
}

TEST(LeituraTotalBus, SeparatorDetected)
{
    QTemporaryDir dir;
    // Each file is closed when f goes out of scope at the return, so its bytes are on disk before
    // DetectarSeparador opens it by name.
    const auto arquivo = [&](const char* nome, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The tab wins although the same line also holds a semicolon. The first line alone decides: an
    // empty one gives Nenhum even with a tab in the second, and a file that does not exist gives
    // Nenhum instead of an error.
    EXPECT_EQ(DetectarSeparador(arquivo("tab.txt", "A\tB;C\r\n")), TSeparadorDetectado::Tabulacao);
    EXPECT_EQ(DetectarSeparador(arquivo("pv.txt", "A;B;C\r\n1\t2\r\n")), TSeparadorDetectado::PontoEVirgula);
    EXPECT_EQ(DetectarSeparador(arquivo("vazio.txt", "\r\nA\tB")), TSeparadorDetectado::Nenhum);
    EXPECT_EQ(DetectarSeparador(dir.filePath(QStringLiteral("nenhum.txt"))), TSeparadorDetectado::Nenhum);
}

// One line of 24 fields separated by ";", from the values given by position (1-based).
QByteArray Linha(std::initializer_list<std::pair<int, const char*>> Valores)
{
    // The defaults form a row that reads without problems, so a test overrides only the positions
    // it is about: 3 is the sale time, 10 the seat, 11 the passenger, 16 the ticket number and 17
    // the fare.
    QStringList campos{"1",
                       "501",
                       "01/03/2025 10:00:00",
                       "05/03/2025 08:00:00",
                       "05/03/2025 08:00:00",
                       "100",
                       "1",
                       "502",
                       "503",
                       "7",
                       "Ana",
                       "rg",
                       "123",
                       "4199",
                       "A1",
                       "77",
                       "2550",
                       "450",
                       "0",
                       "0",
                       "0",
                       "Leito",
                       "Normal",
                       "Venda de internet"};
    for (const auto& [i, v] : Valores)
        campos[i - 1] = QString::fromUtf8(v);
    // The reader is given Windows-1252 bytes, so accented names such as "josé" must be encoded
    // that way here.
    return StringToWin1252(campos.join(QLatin1Char(';'))) + "\r\n";
}

TEST(LeituraTotalBus, WholeFileIntoThePreProcessingRows)
{
    const QByteArray arquivo =
        "EMPRESA;AGENCIA;...\r\n" + Linha({}) + Linha({{10, "P1"}, {11, "  \"\"josé  da silva\"\"  "}})
        + Linha({{10, "-1"}, {3, "31/02/2025 10:00:00"}, {16, "12A"}}) + "\r\n"
        + Linha({{10, "AB"}, {11, ""}, {12, "null"}, {17, "12,345"}}) + Linha({{10, "123"}, {1, "123456"}, {6, "7"}});
    TKyClientDataSet d;
    ASSERT_EQ(CarregarArquivo(arquivo, {.SeparadorCampo = QLatin1Char(';')}, d), 5)
        << "the header and the empty line skipped";
    // The helper moves the data set's cursor, so a direct FieldByName read needs its own setRecNo
    // to be sure of its row.
    const auto valor = [&](int rec, const char* campo) {
        d.setRecNo(rec);
        return d.FieldByName(QLatin1String(campo)).AsString();
    };
    EXPECT_EQ(valor(1, "COD_EMPRESA") + u'|' + valor(1, "COD_LINHA") + u'|' + valor(1, "ASSENTO") + u'|'
                  + valor(1, "NUM_IMPRESO") + u'|' + valor(1, "TIPO_DOCUMENTO") + u'|' + valor(1, "CATEGORIA_ONIBUS"),
              QStringLiteral("00001|00100|07|0000000077|RG|LEITO"));
    d.setRecNo(1);
    EXPECT_EQ(d.FieldByName("TARIFA").AsCurrency(), Currency::fromRaw(255000));
    EXPECT_EQ(d.FieldByName("DATA_HORA_VENDA").AsDateTime(), TDateTime::fromDateTime(2025, 3, 1, 10, 0));
    EXPECT_EQ(d.FieldByName("LINHA_ARQUIVO").AsInteger(), 2);
    EXPECT_EQ(valor(2, "ASSENTO") + u'|' + valor(2, "PASSAGEIRO"), QStringLiteral("00|JOSÉ DA SILVA"));
    // PrepararImportacao is the step that refuses this seat, since it accepts only "00" or a
    // number from 1 up.
    EXPECT_EQ(valor(3, "ASSENTO"), QStringLiteral("-1")) << "flagged when checked, not when read";
    EXPECT_EQ(valor(3, "PROBLEMA_IDENTIFICADO"), QStringLiteral("DATA_HORA_VENDA, NUM_IMPRESO"));
    d.setRecNo(3);
    EXPECT_TRUE(d.FieldByName("DATA_HORA_VENDA").IsNull());
    EXPECT_EQ(valor(4, "PROBLEMA_IDENTIFICADO"), QStringLiteral("ASSENTO, TARIFA"));
    EXPECT_EQ(valor(4, "TIPO_DOCUMENTO") + u'|' + valor(4, "PASSAGEIRO"), QStringLiteral("NULL|"));
    // Values too long are cut to the column, 123 to 12 and 123456 to 12345, while the line code 7
    // is zero-filled to five digits. Neither counts as a problem.
    EXPECT_EQ(valor(5, "ASSENTO") + u'|' + valor(5, "COD_EMPRESA") + u'|' + valor(5, "COD_LINHA"),
              QStringLiteral("12|12345|00007"));
    EXPECT_EQ(ResumoRegistros(d), QStringLiteral("5 registros encontrados ( 2 contém erros )"));

    // Without the header option its line is a row (with its problems); a short line stops the reading.
    EXPECT_EQ(CarregarArquivo(Linha({}), {.SeparadorCampo = QLatin1Char(';'), .IgnorarCabecalho = false}, d), 1);
    EXPECT_EQ(ResumoRegistros(d), QStringLiteral("1 registro encontrado ( 0 contém erros )"));
    EXPECT_EQ(kyforms::Erro([&] { CarregarArquivo(Linha({}) + "A;B;C\r\n", {.SeparadorCampo = QLatin1Char(';')}, d); }),
              QStringLiteral("A linha 2 do arquivo tem 3 campo(s); são esperados 24 campos."));
    // With the wrong separator the whole line is one field, which the count of 24 turns into an
    // error instead of a misread row.
    EXPECT_EQ(kyforms::Erro([&] {
                  CarregarArquivo(Linha({}), {.SeparadorCampo = QLatin1Char('\t'), .IgnorarCabecalho = false}, d);
              }),
              QStringLiteral("A linha 1 do arquivo tem 1 campo(s); são esperados 24 campos."));
    // Cancel in the progress stops silently.
    EXPECT_EQ(kyforms::Erro([&] {
                  CarregarArquivo(Linha({}), {.SeparadorCampo = QLatin1Char(';'), .IgnorarCabecalho = false}, d,
                                  [] { return false; });
              }),
              QStringLiteral("(abort)"));
}

} // namespace leituraTeste
