// The RMD print read back as text pages: one RMD whose state section breaks onto a second page
// with continuation numbers, the sections of two RMDs with and without the page restart, the
// consolidated listing with and without its grand total, and the condition built from checked
// values only.

#include "ImpressaoRmd.h"
#include "KyGolden.h"
#include "TextPrint.h"

#include "rmd_apoio.h"

namespace rmdImpressao {

using rmdApoio::C;
using rmdApoio::ErroDe;
using rmdApoio::Exec;

// Each test prints from the same rows, which SetUp writes anew, and reads the pages back as text.
// The golden files and the expected page numbers depend on these rows, so changing an item here
// can change them.
class RmdImpressao : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        Exec(QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (91, 'Juridica', 'VIAÇÃO ZZ LTDA', 'ZZ')"));
        // The code is kept at five digits. A test that gives the company as "1" finds it because
        // typed codes are padded with zeros, as CondicaoRmd shows by turning 12 into '00012'.
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"));
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (91, 'ZZ', 'ZZ', 1)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91)"));
        Exec(QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (91, '0001', 'AGÊNCIA A', 91)"));
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (1, 91, 91, '300502', '2030-05-02', 1),"
                            " (2, 91, 91, '300503', '2030-05-03', 2)"));
        // RMD 1: a municipal item whose stored base is not printed, and 56 state items of ten
        // numbers each, the first with five cancelled numbers; RMD 2: a state and a federal item.
        Exec(QStringLiteral("INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal,"
                            " ValorContabil, PercBaseICMS, AliquotaICMS) VALUES"
                            " (1, 1, 1, '13', 'A', '0000000001', '0000000004', 40, 50, 12),"
                            " (2, 2, 3, '13', 'A', '0000000900', '0000000900', 10, 100, 12),"
                            " (3, 2, 2, '13', 'B', '0000000800', '0000000801', 20.01, 33.33, 17)"));
        QStringList linhas;
        // Consecutive ranges without gaps: i = 0 gives 100 to 109, i = 55 gives 650 to 659, each
        // number filled with zeros to ten characters.
        for (int i = 0; i < 56; ++i)
            linhas << QStringLiteral("(1, 2, '13', 'A', '%1', '%2', 123.45, 60, 12)")
                          .arg(100 + 10 * i, 10, 10, QLatin1Char('0'))
                          .arg(109 + 10 * i, 10, 10, QLatin1Char('0'));
        Exec(QStringLiteral("INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal,"
                            " ValorContabil, PercBaseICMS, AliquotaICMS) VALUES ")
             + linhas.join(QStringLiteral(", ")));
        // The state items were inserted without an Id, so the item is found by its first number.
        // One item starts at 100, so the five numbers of the UNION give five cancelled rows; a
        // second item with that start would double them.
        Exec(QStringLiteral(
            "INSERT INTO RMDCancel (RMDItem_Id, Numero) SELECT Id, n FROM RMDItem,"
            " (SELECT '0000000101' n UNION SELECT '0000000103' UNION SELECT '0000000105'"
            " UNION SELECT '0000000107' UNION SELECT '0000000109') c WHERE NumeroInicial = '0000000100'"));
    }
    // Prints into a job of its own, so no page of an earlier print is counted, and returns the
    // pages as one text separated by form feeds. The result of ImprimirRmd is handed out through
    // impresso when the caller passes a pointer.
    static QString Paginas(const TRelRmd& o, const TPerguntasRmd& p = {}, bool* impresso = nullptr)
    {
        TextJob job;
        const bool ok = ImprimirRmd(C(), o, job, p);
        if (impresso)
            *impresso = ok;
        return QString::fromLatin1(TextJobPlainText(job));
    }
};

TEST_F(RmdImpressao, EsteRmdComQuebraDePagina)
{
    TRelRmd o;
    o.Id = 1;
    o.Estadual = true;
    TextJob job;
    ASSERT_TRUE(ImprimirRmd(C(), o, job));
    EXPECT_EQ(job.pages().size(), 2u);
    ExpectGolden(TextJobPlainText(job), QStringLiteral("finance/agency/tests/golden/rmd_este.txt"));

    // No federal item: nothing printed and no message.
    o.Estadual = false;
    o.Federal = true;
    // Starts as true so that the false expected below can only come from the call.
    bool impresso = true;
    EXPECT_EQ(Paginas(o, {}, &impresso), QString());
    EXPECT_FALSE(impresso);
}

TEST_F(RmdImpressao, VariosRmdsENumeracao)
{
    TRelRmd o;
    o.Empresa = QStringLiteral("1");
    o.Municipal = true;
    o.EstadualFederal = true;
    // Reduces each page to the last three characters of its second line, the page number, and its
    // seventh line, the section title; section() counts from 0. The options are captured by
    // reference, so the change of PaginaPorRmd below acts on the next call.
    const auto paginas = [&] {
        QStringList p;
        for (const QString& pagina : Paginas(o).split(QLatin1Char('\f')))
            p << pagina.section(QStringLiteral("\r\n"), 1, 1).right(3) + QLatin1Char(' ')
                     + pagina.section(QStringLiteral("\r\n"), 6, 6).trimmed();
        return p.join(QLatin1Char('|'));
    };
    // RMD 1: municipal, then state on two pages; RMD 2: its state and federal items together.
    EXPECT_EQ(paginas(), QStringLiteral("001 M U N I C I P A L   -   I S E N T O|002 E S T A D U A L / F E D E R A L|"
                                        "003 E S T A D U A L / F E D E R A L|004 E S T A D U A L / F E D E R A L"));
    // The number goes back to 001 at a new section as well as at a new RMD: the state pages of RMD
    // 1 become 001 and 002 after its municipal page 001, and RMD 2 starts at 001 again.
    o.PaginaPorRmd = true;
    EXPECT_EQ(paginas(), QStringLiteral("001 M U N I C I P A L   -   I S E N T O|001 E S T A D U A L / F E D E R A L|"
                                        "002 E S T A D U A L / F E D E R A L|001 E S T A D U A L / F E D E R A L"));
}

TEST_F(RmdImpressao, Consolidado)
{
    TRelRmd o;
    // With no final date this keeps RMD 2, sold on 3 May, and leaves out RMD 1, sold the day
    // before.
    o.DataInicial = QDate(2030, 5, 3);
    o.Consolidado = true;
    o.EstadualFederal = true;
    bool perguntou = false;
    const auto numeros = [] { return QStringLiteral("12, 13"); };
    const QString com = Paginas(o, {numeros, [&] { return perguntou = true; }, {}});
    EXPECT_TRUE(perguntou);
    ExpectGolden(com.toLatin1(), QStringLiteral("finance/agency/tests/golden/rmd_consolidado.txt"));
    const QString sem = Paginas(o, {numeros, [] { return false; }, {}});
    EXPECT_FALSE(sem.contains(QStringLiteral("Total")));
    // The first twelve lines, 0 to 11, must be the same in both listings, so the answer about the
    // total changes nothing in them.
    EXPECT_TRUE(com.startsWith(sem.section(QStringLiteral("\r\n"), 0, 11)));
}

TEST_F(RmdImpressao, CondicaoDeValoresVerificados)
{
    // An expected text that starts with '!' is an error message, the others are conditions. The Id
    // wins over the company given with it. Codes are trimmed and padded, to five digits for the
    // company and four for the agency, which is why agency 00001 is refused.
    const struct {
        TRelRmd opcoes;
        const char* condicao;
    } casos[] = {
        {{}, "TRUE"},
        {{.Id = 7, .Empresa = QStringLiteral("1")}, "RMD.Id = 7"},
        {{.Empresa = QStringLiteral(" 12"),
          .UF = QStringLiteral("sp"),
          .Agencia = QStringLiteral("5"),
          .TipoPassagem = QStringLiteral("Requisitada"),
          .DataInicial = QDate(2030, 1, 2),
          .DataFinal = QDate(2030, 2, 3)},
         "Empresa.Codigo = '00012' AND Agencia.Codigo = '0005' AND UF.Sigla = 'SP' AND RMD.TipoPassagem = 'Requisitada'"
         " AND RMD.DataVenda >= '2030-01-02' AND RMD.DataVenda <= '2030-02-03'"},
        {{.Empresa = QStringLiteral("1' OR '1")}, "!Valor inválido no campo 'Empresa'"},
        {{.Agencia = QStringLiteral("00001")}, "!Valor inválido no campo 'Agência'"},
        {{.UF = QStringLiteral("S'")}, "!Valor inválido no campo 'UF'"},
        {{.TipoPassagem = QStringLiteral("x")}, "!Valor inválido no campo 'Tipo de passagem'"},
    };
    for (const auto& c : casos) {
        QString r;
        const QString erro = ErroDe([&] { r = CondicaoRmd(C(), c.opcoes); });
        EXPECT_EQ(erro.isEmpty() ? r : QLatin1Char('!') + erro, QString::fromUtf8(c.condicao));
    }
    TRelRmd nada;
    // A well-formed code that no company has passes the check, and the empty result then raises an
    // error, unlike the RMD without a federal item above, where ImprimirRmd just returns false.
    nada.Empresa = QStringLiteral("00009");
    nada.Municipal = true;
    EXPECT_EQ(ErroDe([&] { Paginas(nada); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace rmdImpressao
