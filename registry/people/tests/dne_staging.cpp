// The postal-base files: their kinds, the reading of a line, and the staging into the sets with
// the per-user cache. The files are written byte by byte in Windows-1252.

#include "DneArquivos.h"
#include "Exception.h"
#include "KyTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every record of the set as "Field=value|..." (null shown apart from an empty text).
QStringList registros(ClientDataSet& ds)
{
    QStringList linhas;
    // Walks the set from its first record and leaves the cursor at the end, so a caller that needs
    // a current record has to move it again.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList celulas;
        for (const auto& f : ds.Fields())
            celulas << f->FieldName() + QLatin1Char('=') + (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

// A failed ASSERT here ends this helper but not the test that called it. The file is closed on
// return, so its size is settled before a load compares it with the cache.
void gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QDateTime modificado(const QString& caminho)
{
    return QFileInfo(caminho).lastModified();
}

void mudarModificado(const QString& caminho, const QDateTime& quando)
{
    // ReadWrite keeps the contents, whereas WriteOnly alone would truncate the file. QFile sets
    // times only on an open file.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// When a path holds several kind names, the one latest in the order of NomesTiposDNE wins,
// wherever it stands. Log_Bairro comes after Log_Localidade, so it wins both as the folder and as
// the file name.
TEST(DneTipos, IdentificarTipoArquivoPeloCaminho)
{
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"/dne/LOG_FAIXA_UF.TXT", "Log_Faixa_UF"},
        {"/dne/LOG_LOGRADOURO_SP.TXT", "Log_Logradouro"},
        {"/dne/LOG_VAR_LOG.TXT", "Log_Var_Log"},
        {"/dne/LOG_NUM_SEC.TXT", "Log_Num_Sec"},
        {"/dne/LOG_LOCALIDADE.TXT", "Log_Localidade"},
        {"/dne/LOG_VAR_LOC.TXT", "Log_Var_Loc"},
        {"/dne/LOG_FAIXA_LOCALIDADE.TXT", "Log_Faixa_Localidade"},
        {"/dne/LOG_BAIRRO.TXT", "Log_Bairro"},
        {"/dne/LOG_VAR_BAI.TXT", "Log_Var_Bai"},
        {"/dne/LOG_FAIXA_BAIRRO.TXT", "Log_Faixa_Bairro"},
        {"/dne/LOG_CPC.TXT", "Log_CPC"},
        {"/dne/LOG_FAIXA_CPC.TXT", "Log_Faixa_CPC"},
        {"/dne/LOG_GRANDE_USUARIO.TXT", "Log_Grande_Usuario"},
        {"/dne/LOG_UNID_OPER.TXT", "Log_Unid_oper"},
        {"/dne/LOG_FAIXA_UOP.TXT", "Log_Faixa_uop"},
        // letter case and accents of the path do not count
        {"/dne/log_faixa_uf.txt", "Log_Faixa_UF"},
        {"/home/usuário/DNE/lóg_báirro.txt", "Log_Bairro"},
        {"/dne/Log_Únid_Opér.Txt", "Log_Unid_oper"},
        // a folder naming a kind tags its files, unless the file names a kind later in the list
        {"/dne/LOG_LOCALIDADE/LEIAME.TXT", "Log_Localidade"},
        {"/dne/LOG_BAIRRO/LOG_LOCALIDADE.TXT", "Log_Bairro"},
        {"/dne/LOG_LOCALIDADE/LOG_BAIRRO.TXT", "Log_Bairro"},
        // no kind at all
        {"/dne/LEIAME.TXT", ""},
        {"/dne/LOG_DESCONHECIDO.TXT", ""},
        {"", ""},
    };
    for (const auto& [caminho, tipo] : casos)
        EXPECT_EQ(IdentificarTipoArquivo(u8(caminho)), u8(tipo)) << caminho;
}

TEST(DneTipos, NomesOrdemDeCargaEConjuntos)
{
    // This order is a rule of its own, separate from the load order below: it decides which name
    // wins in a path, and the import screen offers its kinds in the same order.
    EXPECT_EQ(NomesTiposDNE(),
              QStringList({"Log_Faixa_UF", "Log_Logradouro", "Log_Var_Log", "Log_Num_Sec", "Log_Localidade",
                           "Log_Var_Loc", "Log_Faixa_Localidade", "Log_Bairro", "Log_Var_Bai", "Log_Faixa_Bairro",
                           "Log_CPC", "Log_Faixa_CPC", "Log_Grande_Usuario", "Log_Unid_oper", "Log_Faixa_uop"}));
    // In the load order what is referred to comes first: localities before their names, ranges and
    // districts, and districts before streets. Changing it would make later kinds look for rows
    // not yet written.
    QStringList ordem;
    for (TTipoDNE t : OrdemCargaDNE())
        ordem << DefinicaoDNE(t).NomeTipo();
    EXPECT_EQ(ordem, QStringList({"Log_Faixa_UF", "Log_Localidade", "Log_Var_Loc", "Log_Faixa_Localidade", "Log_Bairro",
                                  "Log_Var_Bai", "Log_Faixa_Bairro", "Log_Logradouro", "Log_Var_Log", "Log_Num_Sec",
                                  "Log_CPC", "Log_Faixa_CPC", "Log_Grande_Usuario", "Log_Unid_oper", "Log_Faixa_uop"}));
    // The lookup by name ignores letter case, and an empty name gives no kind instead of a default
    // one.
    EXPECT_EQ(TipoDNEPorNome(QStringLiteral("Log_Faixa_Uf")), TTipoDNE::Log_Faixa_UF);
    EXPECT_EQ(TipoDNEPorNome(QStringLiteral("LOG_UNID_OPER")), TTipoDNE::Log_Unid_oper);
    EXPECT_FALSE(TipoDNEPorNome(QString()).has_value());

    TConjuntosDNE conjuntos;
    // The sets have names unlike those of their kinds. The cache files checked further down, such
    // as DNE_Bairro.cache, are named in this same style.
    EXPECT_EQ(conjuntos[TTipoDNE::Log_Faixa_Localidade].objectName(), QStringLiteral("DNE_LocalidadeFaixaCEP"));
    EXPECT_EQ(conjuntos[TTipoDNE::Log_Grande_Usuario].objectName(), QStringLiteral("DNE_GrandeUsuarioCep"));
    // A newly built group of sets is already open and empty, so a kind without files can be read
    // like the others.
    EXPECT_TRUE(conjuntos[TTipoDNE::Log_Bairro].Active());
    EXPECT_TRUE(conjuntos[TTipoDNE::Log_Bairro].IsEmpty());
}

TEST(DneLinha, ProximoCampoTomaOsCamposDaEsquerda)
{
    struct Caso {
        const char* linha;
        QStringList campos; // the fields taken one after the other, then one more (empty)
    };
    const std::vector<Caso> casos = {
        {"sp@1000000@1999999", {"SP", "1000000", "1999999", ""}},
        {"sem arroba", {"SEM ARROBA", ""}},
        {"a@@c", {"A", "", "C", ""}},
        {"fim@", {"FIM", ""}},
        {"@inicio", {"", "INICIO", ""}},
        {"", {""}},
        {"são joão@ação", {u8("SÃO JOÃO"), u8("AÇÃO"), ""}},
    };
    for (const Caso& c : casos) {
        QString linha = u8(c.linha);
        // The call shortens the line it is given, taking the field and its separator. For "a@@c"
        // it returns A and leaves "@c", then an empty field and leaves "c", then C and leaves
        // nothing. One more call gives an empty field, so a missing field looks the same as an
        // empty one.
        QStringList lidos;
        for (qsizetype i = 0; i < c.campos.size(); ++i)
            lidos << ProximoCampo(linha);
        EXPECT_EQ(lidos, c.campos) << c.linha;
        EXPECT_TRUE(linha.isEmpty()) << c.linha;
    }
}

TEST(DneLinha, MaiusculasComoOQtEmCadaCaractere)
{
    // Every UTF-16 unit, between two letters and at the end of a field read from a view of the
    // line, upper-cased as QString::toUpper does it (ß gives two letters, µ and ÿ leave Latin-1).
    QStringList diferentes;
    // The counter is wider than a UTF-16 unit on purpose: a 16-bit one would wrap from 0xFFFF to 0
    // and the loop would not end. The separator is skipped because it would split the field.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c == u'@')
            continue;
        const QString campo = QStringLiteral("a") + QChar(char16_t(c)) + QStringLiteral("z");
        // For a unit c the line is "acz@ac", which puts it between two letters in the first field
        // and at the end of the line in the second.
        const QString texto = campo + QStringLiteral("@") + campo.left(2);
        QStringView linha(texto);
        // Both calls consume the same view, and declarators are evaluated from left to right, so
        // the first name really gets the first field.
        const QString primeiro = ProximoCampo(linha), segundo = ProximoCampo(linha);
        // Differences are collected as hexadecimal numbers, so one failure shows the whole set of
        // characters concerned instead of thousands of separate messages.
        if (primeiro != campo.toUpper() || segundo != campo.left(2).toUpper() || !linha.isEmpty())
            diferentes << QString::number(c, 16);
    }
    EXPECT_EQ(diferentes, QStringList());
}

// A folder of the base's files and a cache folder of its own for each test.
class DneStaging : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    std::vector<TArquivoDNE> lista;
    QStringList lidos; // the files each run read, in order
    int avancos = 0;

    QString pasta() const { return tmp.path() + QStringLiteral("/base"); }
    // The cache lies beside the base folder, not inside it, so its files are not mixed with the
    // base. SetUp does not create it, which leaves that to the load.
    QString cache() const { return tmp.path() + QStringLiteral("/cache/dne"); }

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(pasta()));
    }

    QString arquivo(const char* nome, const QByteArray& bytes)
    {
        const QString caminho = pasta() + QLatin1Char('/') + QLatin1String(nome);
        gravar(caminho, bytes);
        return caminho;
    }

    // Runs one staging over lista and records what it did. Both records are cleared first, so they
    // describe the latest run; an empty lidos afterwards means that the sets came from the cache.
    void carregar(TConjuntosDNE& conjuntos, const std::function<void(std::int64_t, std::int64_t)>& avanco = {})
    {
        lidos.clear();
        avancos = 0;
        // The code page keeps its default, which has to read Windows-1252 for the accented cases
        // to pass.
        TOpcoesCargaDNE opcoes;
        opcoes.PastaCache = cache();
        TProgressoCargaDNE progresso;
        progresso.InicioArquivo = [this](const QString& a) { lidos << QFileInfo(a).fileName(); };
        progresso.Avanco = [this, avanco](std::int64_t feitos, std::int64_t total) {
            // Counted before the caller's function runs, so that a call which throws to cancel is
            // still included.
            ++avancos;
            EXPECT_LE(feitos, total);
            if (avanco)
                avanco(feitos, total);
        };
        CarregarArquivosDNE(lista, conjuntos, opcoes, progresso);
    }

    // Loads the whole list into new sets and returns the records of one kind. As the sets start
    // empty, what it returns comes from this run and not from an earlier one.
    QStringList carregarTipo(TTipoDNE tipo)
    {
        TConjuntosDNE conjuntos;
        carregar(conjuntos);
        return registros(conjuntos[tipo]);
    }
};

TEST_F(DneStaging, UmaLinhaDeCadaTipo)
{
    struct Caso {
        TTipoDNE tipo;
        const char* arquivo;
        QByteArray linha;
        QStringList esperado;
    };
    // Besides the field order of each kind, the cases show that leading zeros go (01000000 becomes
    // 1000000), that an empty number is null and not zero, and that 999.5, written with a point in
    // the file, is shown as 999,5.
    const std::vector<Caso> casos = {
        {TTipoDNE::Log_Faixa_UF,
         "LOG_FAIXA_UF.TXT",
         "sp@01000000@19999999",
         {"Sigla_DNE=SP|CepInicial=1000000|CepFinal=19999999"}},
        {TTipoDNE::Log_Localidade,
         "LOG_LOCALIDADE.TXT",
         "96@SP@S\xe3o Paulo@@0@M@",
         {u8("CodigoDNE=96|UF_Sigla=SP|Nome=SÃO PAULO|CEP=<null>|TipoCEP=0|TipoLocalidade=M|Subordinado_DNE=<null>")}},
        {TTipoDNE::Log_Var_Loc, "LOG_VAR_LOC.TXT", "96@1@Sampa", {"CodigoDNE=96|Ordem=1|Nome=SAMPA"}},
        {TTipoDNE::Log_Faixa_Localidade,
         "LOG_FAIXA_LOCALIDADE.TXT",
         "96@1000001@5999999",
         {"CodigoDNE=96|CepInicial=1000001|CepFinal=5999999"}},
        {TTipoDNE::Log_Bairro,
         "LOG_BAIRRO.TXT",
         "7@SP@96@Consola\xe7\xe3o@Consol",
         {u8("CodigoDNE=7|Uf_Sg=SP|Localidade_DNE=96|Nome=CONSOLAÇÃO|NomeAbreviado=CONSOL")}},
        {TTipoDNE::Log_Var_Bai, "LOG_VAR_BAI.TXT", "7@2@Baixo Augusta", {"CodigoDNE=7|Ordem=2|Nome=BAIXO AUGUSTA"}},
        {TTipoDNE::Log_Faixa_Bairro,
         "LOG_FAIXA_BAIRRO.TXT",
         "7@1301000@1309999",
         {"CodigoDNE=7|CepInicial=1301000|CepFinal=1309999"}},
        {TTipoDNE::Log_Logradouro,
         "LOG_LOGRADOURO_SP.TXT",
         "55@SP@96@7@@Paulista@lado par@1310100@Avenida@s",
         {"CodigoDNE=55|Uf_Sg=SP|Localidade_DNE=96|BairroInicial_DNE=7|BairroFinal_DNE=<null>|Nome=PAULISTA|"
          "Complemento=LADO PAR|Cep=1310100|TipoLogradouro=AVENIDA|Usa_Tipo=S"}},
        {TTipoDNE::Log_Var_Log,
         "LOG_VAR_LOG.TXT",
         "55@1@Avenida@Paulista Velha",
         {"CodigoDNE=55|Ordem=1|TipoLogradouro=AVENIDA|Nome=PAULISTA VELHA"}},
        {TTipoDNE::Log_Num_Sec,
         "LOG_NUM_SEC.TXT",
         "55@1@999.5@p",
         {"CodigoDNE=55|NumeroInicial=1|NumeroFinal=999,5|Lado=P"}},
        {TTipoDNE::Log_CPC,
         "LOG_CPC.TXT",
         "3@SP@96@Caixa da Vila@Rua A, 1@1310200",
         {"CodigoDNE=3|Uf_Sg=SP|Localidade_DNE=96|Nome=CAIXA DA VILA|Endereco=RUA A, 1|Cep=1310200"}},
        {TTipoDNE::Log_Faixa_CPC, "LOG_FAIXA_CPC.TXT", "3@1@500", {"CodigoDNE=3|NumeroInicial=1|NumeroFinal=500"}},
        {TTipoDNE::Log_Grande_Usuario,
         "LOG_GRANDE_USUARIO.TXT",
         "8@SP@96@7@@Banco Central@Av. Paulista, 1@1310901",
         {"CodigoDNE=8|Uf_Sg=SP|Localidade_DNE=96|Bairro_Id_DNE=7|Logradouro_DNE=<null>|Nome=BANCO CENTRAL|"
          "Endereco=AV. PAULISTA, 1|Cep=1310901"}},
        {TTipoDNE::Log_Unid_oper,
         "LOG_UNID_OPER.TXT",
         "9@SP@96@7@55@AC Paulista@Av. Paulista, 2@1310902@n",
         {"CodigoDNE=9|Uf_Sg=SP|Localidade_DNE=96|Bairro_Id_DNE=7|Logradouro_DNE=55|Nome=AC PAULISTA|"
          "Endereco=AV. PAULISTA, 2|Cep=1310902|CaixaPostal=N"}},
        {TTipoDNE::Log_Faixa_uop, "LOG_FAIXA_UOP.TXT", "9@1@9999", {"CodigoDNE=9|NumeroInicial=1|NumeroFinal=9999"}},
    };
    // Ties the table to the number of kinds, so a new kind fails here until it gets a case.
    ASSERT_EQ(casos.size(), std::size_t(QuantidadeTiposDNE));
    for (const Caso& c : casos) {
        const QString caminho = arquivo(c.arquivo, c.linha + "\r\n");
        lista.push_back({caminho, IdentificarTipoArquivo(caminho), true});
    }
    // One run stages the fifteen files together, so a kind that wrote into the set of another
    // would be noticed.
    TConjuntosDNE conjuntos;
    carregar(conjuntos);
    for (const Caso& c : casos)
        EXPECT_EQ(registros(conjuntos[c.tipo]), c.esperado) << c.arquivo;
    // read back from the cache, every kind the same
    TConjuntosDNE doCache;
    carregar(doCache);
    // No file was opened in this run, so the comparison below tests what the cache stored,
    // including nulls, decimals and accents.
    EXPECT_TRUE(lidos.isEmpty());
    for (const Caso& c : casos)
        EXPECT_EQ(registros(doCache[c.tipo]), c.esperado) << c.arquivo;
}

TEST_F(DneStaging, LinhasCurtasLongasSemSeparadorEAcentos)
{
    struct Caso {
        TTipoDNE tipo;
        QByteArray conteudo;
        QStringList esperado;
    };
    // The state "spx" is cut to the two characters of its field. A final line counts with or
    // without its line end, and a closing line end adds no extra record. The literal is split
    // before "ber" because a hexadecimal escape in C++ takes in every hexadecimal digit that
    // follows, and b and e are such digits.
    const std::vector<Caso> casos = {
        // short line: the missing fields are null
        {TTipoDNE::Log_Localidade,
         "96@sp\n",
         {"CodigoDNE=96|UF_Sigla=SP|Nome=<null>|CEP=<null>|TipoCEP=<null>|TipoLocalidade=<null>|Subordinado_DNE=<"
          "null>"}},
        // fields beyond the kind's are ignored, even ones that are no number
        {TTipoDNE::Log_Faixa_UF,
         "rj@20000000@28999999@xx@abc\n",
         {"Sigla_DNE=RJ|CepInicial=20000000|CepFinal=28999999"}},
        // no "@": the whole line is the first field
        {TTipoDNE::Log_Var_Loc, "12345", {"CodigoDNE=12345|Ordem=<null>|Nome=<null>"}},
        {TTipoDNE::Log_Var_Bai, "7@1@vila sem fim de linha", {"CodigoDNE=7|Ordem=1|Nome=VILA SEM FIM DE LINHA"}},
        // Windows-1252 letters, upper-cased with their accents (œ and ’ exist only in that code page);
        // a text longer than its field is cut
        {TTipoDNE::Log_Bairro,
         "1@spx@2@s\xe3o jo\xe3o d\x92\xe1gua@\x9cuvre \xfc"
         "ber\r\n",
         {u8("CodigoDNE=1|Uf_Sg=SP|Localidade_DNE=2|Nome=SÃO JOÃO D’ÁGUA|NomeAbreviado=ŒUVRE ÜBER")}},
        // lines end at LF or CR LF; an empty line is a record of nulls
        {TTipoDNE::Log_Faixa_CPC,
         "1@2@3\r\n\n4@5@6",
         {"CodigoDNE=1|NumeroInicial=2|NumeroFinal=3", "CodigoDNE=<null>|NumeroInicial=<null>|NumeroFinal=<null>",
          "CodigoDNE=4|NumeroInicial=5|NumeroFinal=6"}},
    };
    // The file is named after its kind, but the kind is also given in the list, so the result does
    // not depend on recognising the path.
    for (const Caso& c : casos) {
        const QString nome = DefinicaoDNE(c.tipo).NomeTipo() + QStringLiteral(".txt");
        lista = {{arquivo(nome.toLatin1().constData(), c.conteudo), DefinicaoDNE(c.tipo).NomeTipo(), true}};
        EXPECT_EQ(carregarTipo(c.tipo), c.esperado) << nome.toStdString();
    }
}

TEST_F(DneStaging, CadaByteDaCodificacaoEmMaiusculasECortado)
{
    // Each byte of Windows-1252 inside a name longer than its 72 characters: decoded, upper-cased
    // and then cut, as the platform does it (ß doubles before the cut).
    QByteArray texto;
    QStringList esperado;
    QStringDecoder cp1252("Windows-1252");
    // The line ends and the separator are left out because they would break the record. Zero is
    // not covered.
    for (int b = 1; b < 256; ++b) {
        if (b == '\n' || b == '\r' || b == '@')
            continue;
        // The name has 73 bytes, one more than the field holds, so the cut takes place for each
        // byte.
        const QByteArray nome = "x" + QByteArray(1, char(b)) + "y" + QByteArray(70, char(b));
        texto += QByteArray::number(b) + "@1@" + nome + "\n";
        // The expected text follows the same order: decode, upper-case, cut. For ß that gives X,
        // SS, Y and 68 more S, 72 characters in all. Cutting first would leave 142 characters
        // after the upper-casing.
        esperado << QStringLiteral("CodigoDNE=%1|Ordem=1|Nome=%2")
                        .arg(b)
                        .arg(QString(cp1252.decode(nome)).toUpper().left(72));
    }
    // The number in front of each name is the byte itself, so a difference in the output tells
    // which one caused it.
    lista = {{arquivo("LOG_VAR_BAI.TXT", texto), "Log_Var_Bai", true}};
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Var_Bai), esperado);
    // and the same from the cache
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Var_Bai), esperado);
    EXPECT_TRUE(lidos.isEmpty());
}

TEST_F(DneStaging, NumerosComoAPlataformaOsConverte)
{
    struct Caso {
        QByteArray campo;
        const char* inteiro; // the integer field's value, or its error
        const char* real;    // the float field's value, or its error
    };
    // 9223372036854775807 is the largest signed 64-bit value: one more is refused as an integer
    // but accepted as a float, shown with 15 significant digits. 1.0 and 1e2 are whole numbers and
    // pass as integers, while 1,5 passes just as a float. The messages quote 0X10 and ABC because
    // the field is upper-cased before it is converted.
    const std::vector<Caso> casos = {
        {"007", "7", "7"},
        {"-12", "-12", "-12"},
        {"123456789012345678", "123456789012345678", "1,23456789012346E17"},
        {"9223372036854775807", "9223372036854775807", "9,22337203685478E18"},
        {"-9223372036854775808", "-9223372036854775808", "-9,22337203685478E18"},
        {"+7", "7", "7"},
        {" 12", "12", "12"},
        {"1.0", "1", "1"},
        {"1e2", "100", "100"},
        {"0x10", "16", "'0X10' não é um valor de ponto flutuante válido"},
        {"1,5", "'1,5' não é um valor inteiro válido", "1,5"},
        {"9223372036854775808", "'9223372036854775808' não é um valor inteiro válido", "9,22337203685478E18"},
        {"--1", "'--1' não é um valor inteiro válido", "'--1' não é um valor de ponto flutuante válido"},
        {"-", "'-' não é um valor inteiro válido", "'-' não é um valor de ponto flutuante válido"},
        {"abc", "'ABC' não é um valor inteiro válido", "'ABC' não é um valor de ponto flutuante válido"},
    };
    for (const Caso& c : casos) {
        const auto valor = [&](const char* nome, TTipoDNE tipo, const QByteArray& linha) {
            // A cache folder for each call is needed because the same file is rewritten with
            // contents of equal length, such as 1.0 and 1e2. If the file times also matched, a
            // shared cache could answer with the previous value.
            QTemporaryDir outra;
            lista = {{arquivo(nome, linha), DefinicaoDNE(tipo).NomeTipo(), true}};
            TConjuntosDNE conjuntos;
            TOpcoesCargaDNE opcoes;
            opcoes.PastaCache = outra.path();
            const QString erro = errorOf([&] { CarregarArquivosDNE(lista, conjuntos, opcoes); });
            // Field 1 is the second one, where the tested text was placed: an integer in
            // Log_Faixa_CPC and a float in Log_Num_Sec. If the load failed, its message is
            // returned in place of the value.
            return erro.isEmpty() ? conjuntos[tipo].Fields()[1]->AsString() : erro;
        };
        EXPECT_EQ(valor("LOG_FAIXA_CPC.TXT", TTipoDNE::Log_Faixa_CPC, "1@" + c.campo + "@3\n"), u8(c.inteiro))
            << c.campo.constData();
        EXPECT_EQ(valor("LOG_NUM_SEC.TXT", TTipoDNE::Log_Num_Sec, "1@" + c.campo + "@3@a\n"), u8(c.real))
            << c.campo.constData();
    }
}

TEST_F(DneStaging, CampoNumericoInvalidoParaACarga)
{
    const QString uf = arquivo("LOG_FAIXA_UF.TXT", "SP@1@2\n");
    const QString cpc = arquivo("LOG_FAIXA_CPC.TXT", "1@2@3\n4@abc@6\n");
    // The state ranges come first in the load order, so that kind is finished before the bad
    // number in the second line of the other file is reached.
    lista = {{uf, "Log_Faixa_UF", true}, {cpc, "Log_Faixa_CPC", true}};
    TConjuntosDNE conjuntos;
    EXPECT_EQ(errorOf([&] { carregar(conjuntos); }), u8("'ABC' não é um valor inteiro válido"));
    // the kinds done before stay cached; the one that failed is not
    EXPECT_TRUE(QFileInfo::exists(cache() + "/DNE_UFCEP.cache"));
    EXPECT_FALSE(QFileInfo::exists(cache() + "/DNE_CaixaPostalComunitariaFaixa.cache"));

    // A listed file that does not exist is an error and is not treated as an empty one.
    lista = {{pasta() + "/NAO_EXISTE_LOG_BAIRRO.TXT", "Log_Bairro", true}};
    EXPECT_TRUE(errorOf([&] { carregar(conjuntos); }).startsWith(u8("Não foi possível ler o arquivo")));
}

TEST_F(DneStaging, LinhaMaiorQueOFormatoERecusadaComArquivoELinha)
{
    // Log_Var_Loc: two numbers of up to 20 digits, a name of 72 and two separators make 114.
    const QByteArray primeira = "1@1@CENTRO\n";
    // The sizes are the longest line allowed, one character more, and a line of 20 MiB, which must
    // be refused in the same way.
    const struct {
        qsizetype tamanho;
        bool recusada;
    } casos[] = {{114, false}, {115, true}, {20 * 1024 * 1024, true}};
    for (const auto& c : casos) {
        // The prefix "2@1@" takes 4 characters, so the letters fill the rest of the wanted size.
        // With 114 the name has 110 letters, more than its 72, and is still accepted, since the
        // limit is on the whole line. The long line is the second one, which shows that the
        // message counts from 1.
        const QString caminho = arquivo("LOG_VAR_LOC.TXT", primeira + "2@1@" + QByteArray(c.tamanho - 4, 'A') + "\n");
        lista = {{caminho, "Log_Var_Loc", true}};
        TConjuntosDNE conjuntos;
        const QString erro = errorOf([&] { carregar(conjuntos); });
        if (c.recusada)
            EXPECT_EQ(erro, u8("O arquivo \"") + caminho
                                + u8("\" não está no formato da base postal: a linha 2 tem mais de 114 caracteres."))
                << c.tamanho;
        else
            EXPECT_EQ(erro, QString()) << c.tamanho;
    }
}

TEST_F(DneStaging, VariosArquivosDoTipoEmOrdemDeCaminhoMarcadosOuNao)
{
    const QString b = arquivo("LOG_VAR_LOC_B.TXT", "2@1@b\n");
    const QString a = arquivo("LOG_VAR_LOC_A.TXT", "1@1@a\n");
    const QString outro = arquivo("LEIAME.TXT", "nada\n");
    // The files are listed in reverse order, one is unticked and one has its kind in capitals, yet
    // both are staged, A before B. Ticks do not matter at this stage, and the file without a kind
    // is passed over.
    lista = {{b, "Log_Var_Loc", false}, {a, "LOG_VAR_LOC", true}, {outro, "", true}};
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Var_Loc),
              QStringList({"CodigoDNE=1|Ordem=1|Nome=A", "CodigoDNE=2|Ordem=1|Nome=B"}));
    EXPECT_EQ(lidos, QStringList({"LOG_VAR_LOC_A.TXT", "LOG_VAR_LOC_B.TXT"}));
}

TEST_F(DneStaging, ListarArquivosDaPasta)
{
    // The long folder name makes the full path exceed 50 characters, so the last check shows that
    // the path is not cut.
    const QString longo = tmp.path() + QStringLiteral("/uma pasta com um nome bem comprido para o DNE");
    ASSERT_TRUE(QDir().mkpath(longo + "/LOG_BAIRRO.TXT")); // a folder is not listed
    gravar(longo + "/LOG_LOCALIDADE.TXT", "");
    gravar(longo + "/log_faixa_uop.txt", "");
    gravar(longo + "/LEIAME.TXT", "");
    gravar(longo + "/LOG_CPC.DAT", "");
    // The extension is matched without regard to letter case, and LOG_CPC.DAT is left out. The
    // expected order puts the lower-case name last.
    const auto arquivos = ListarArquivosDNE(longo);
    QStringList vistos;
    for (const TArquivoDNE& a : arquivos) {
        EXPECT_TRUE(a.Seleciona);
        vistos << a.Arquivo.mid(longo.size() + 1) + QLatin1Char('=') + a.Tipo;
    }
    EXPECT_EQ(vistos,
              QStringList({"LEIAME.TXT=", "LOG_LOCALIDADE.TXT=Log_Localidade", "log_faixa_uop.txt=Log_Faixa_uop"}));
    // Stops the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(arquivos.empty());
    EXPECT_GT(arquivos.front().Arquivo.size(), 50);
}

TEST_F(DneStaging, CacheReusadoEnquantoOsArquivosNaoMudam)
{
    const QString bairro = arquivo("LOG_BAIRRO.TXT", "1@SP@2@centro@ctr\n");
    const QString uf = arquivo("LOG_FAIXA_UF.TXT", "SP@1@2\n");
    lista = {{bairro, "Log_Bairro", true}, {uf, "Log_Faixa_UF", true}};
    const QStringList original = {"CodigoDNE=1|Uf_Sg=SP|Localidade_DNE=2|Nome=CENTRO|NomeAbreviado=CTR"};
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Bairro), original);
    // The states are read first although they were listed second: staging follows the load order,
    // not the order of the list.
    EXPECT_EQ(lidos, QStringList({"LOG_FAIXA_UF.TXT", "LOG_BAIRRO.TXT"}));

    // the cache folder and its files are the user's alone
    EXPECT_EQ(QFileInfo(cache()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The mask 0x7077 keeps the bits for owner, group and others and drops Qt's separate bits for
    // the current user. Equality therefore means that group and others have no access, and that
    // the file, unlike the folder, is not executable.
    EXPECT_EQ(QFileInfo(cache() + "/DNE_Bairro.cache").permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // same size and time: the cache answers, the text is not read again
    const QDateTime quando = modificado(bairro);
    // The words sertao and centro have the same length, so the file keeps its size. With its time
    // put back as well, the change is invisible to the cache, and the old record is the expected
    // answer.
    gravar(bairro, "1@SP@2@sertao@ctr\n");
    mudarModificado(bairro, quando);
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Bairro), original);
    EXPECT_TRUE(lidos.isEmpty());

    // another time, same size: read again
    mudarModificado(bairro, quando.addSecs(-3600));
    // The time was moved one hour back, so a different time is enough to reread the file; it need
    // not be newer.
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Bairro),
              QStringList({"CodigoDNE=1|Uf_Sg=SP|Localidade_DNE=2|Nome=SERTAO|NomeAbreviado=CTR"}));
    // Just the changed kind is read, while the states still come from their own cache.
    EXPECT_EQ(lidos, QStringList({"LOG_BAIRRO.TXT"}));

    // another size, same time
    const QDateTime antes = modificado(bairro);
    gravar(bairro, "1@SP@2@outro bairro@ctr\n");
    // Putting the time back leaves the size as the sole difference, which separates this case from
    // the previous one.
    mudarModificado(bairro, antes);
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Bairro),
              QStringList({"CodigoDNE=1|Uf_Sg=SP|Localidade_DNE=2|Nome=OUTRO BAIRRO|NomeAbreviado=CTR"}));
    EXPECT_EQ(lidos, QStringList({"LOG_BAIRRO.TXT"}));

    // one more file of the kind
    const QString mais = arquivo("LOG_BAIRRO_2.TXT", "3@SP@2@vila@vl\n");
    lista.push_back({mais, "Log_Bairro", true});
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Bairro).size(), 2);
    // The first district file did not change but is read again, because the cache holds a kind as
    // a whole and not file by file.
    EXPECT_EQ(lidos, QStringList({"LOG_BAIRRO.TXT", "LOG_BAIRRO_2.TXT"}));

    // another code page
    TConjuntosDNE conjuntos;
    TOpcoesCargaDNE opcoes;
    opcoes.PastaCache = cache();
    opcoes.Codificacao = QStringLiteral("UTF-8");
    int arquivosLidos = 0;
    CarregarArquivosDNE(lista, conjuntos, opcoes, {[&](const QString&) { ++arquivosLidos; }, {}});
    // The three files are read again, the unchanged state file among them: the code page is part
    // of what makes a cache valid.
    EXPECT_EQ(arquivosLidos, 3);

    // An unknown code page raises an error; the load does not fall back to another one.
    opcoes.Codificacao = QStringLiteral("Codificacao-Que-Nao-Existe");
    EXPECT_FALSE(errorOf([&] { CarregarArquivosDNE(lista, conjuntos, opcoes); }).isEmpty());
}

TEST_F(DneStaging, CacheDanificadoOuLigacaoNaoSaoUsados)
{
    const QString uf = arquivo("LOG_FAIXA_UF.TXT", "SP@1@2\n");
    lista = {{uf, "Log_Faixa_UF", true}};
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Faixa_UF).size(), 1);

    // a cut cache file is read from the text again, and rewritten whole
    const QString nome = cache() + "/DNE_UFCEP.cache";
    const qint64 tamanho = QFileInfo(nome).size();
    // Cutting 3 bytes leaves the text file as it was, so the damage can be noticed just from the
    // cache file itself.
    ASSERT_TRUE(QFile::resize(nome, tamanho - 3));
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Faixa_UF), QStringList({"Sigla_DNE=SP|CepInicial=1|CepFinal=2"}));
    EXPECT_EQ(lidos, QStringList({"LOG_FAIXA_UF.TXT"}));
    // The size is back to that of the first run, so the damaged file was replaced and not left in
    // place.
    EXPECT_EQ(QFileInfo(nome).size(), tamanho);

    // a link in place of the cache folder is not followed
    const QString alheia = tmp.path() + QStringLiteral("/alheia");
    ASSERT_TRUE(QDir().mkpath(alheia));
    // The real folder has to go first, because a link cannot be created over an existing name.
    ASSERT_TRUE(QDir(cache()).removeRecursively());
    ASSERT_TRUE(QFile::link(alheia, cache()));
    // Two runs are needed: both must deliver the record without a cache, and the second must read
    // the text again, which shows that the first stored nothing to reuse. The folder behind the
    // link has to stay empty.
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Faixa_UF).size(), 1);
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Faixa_UF).size(), 1);
    EXPECT_EQ(lidos, QStringList({"LOG_FAIXA_UF.TXT"}));
    EXPECT_TRUE(QDir(alheia).isEmpty());
}

TEST_F(DneStaging, ConjuntoVazioNaoEReusado)
{
    // first run: no file of the kind, the set is empty
    const QString uf = arquivo("LOG_FAIXA_UF.TXT", "SP@1@2\n");
    lista = {{uf, "Log_Faixa_UF", true}};
    EXPECT_TRUE(carregarTipo(TTipoDNE::Log_Localidade).isEmpty());

    // an empty file of the kind gives an empty set, which the next run does not trust
    const QString loc = arquivo("LOG_LOCALIDADE.TXT", "");
    lista.push_back({loc, "Log_Localidade", true});
    EXPECT_TRUE(carregarTipo(TTipoDNE::Log_Localidade).isEmpty());
    const QDateTime quando = modificado(loc);
    // Size and time are unchanged since the previous run, yet the file is read again because the
    // stored set had no records. The state file, which has one, is not reread.
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Localidade).size(), 0);
    EXPECT_EQ(lidos, QStringList({"LOG_LOCALIDADE.TXT"}));

    // the file listed with records is read
    gravar(loc, "96@SP@SAO PAULO@@0@M@\n");
    // With the old time restored, the new contents differ from the previous run in size but not in
    // time.
    mudarModificado(loc, quando);
    EXPECT_EQ(carregarTipo(TTipoDNE::Log_Localidade).size(), 1);
}

TEST_F(DneStaging, AvancoACada50RegistrosECancelamento)
{
    QByteArray texto;
    // With 120 records, progress is reported at 50 and at 100, and the last 20 bring no call of
    // their own. The single state record is too few for one.
    for (int i = 1; i <= 120; ++i)
        texto += QByteArray::number(i) + "@1@" + QByteArray::number(i + 1) + "\n";
    const QString uf = arquivo("LOG_FAIXA_UF.TXT", "SP@1@2\n");
    const QString cpc = arquivo("LOG_FAIXA_CPC.TXT", texto);
    lista = {{uf, "Log_Faixa_UF", true}, {cpc, "Log_Faixa_CPC", true}};

    TConjuntosDNE conjuntos;
    // The first report throws, so the run ends at record 50 of the second file. The states were
    // complete by then and stay cached; the half-read kind must not be, or a later run would take
    // 50 records for the full set.
    EXPECT_THROW(carregar(conjuntos, [](std::int64_t, std::int64_t) { throw EAbort(); }), EAbort);
    EXPECT_EQ(avancos, 1);
    EXPECT_TRUE(QFileInfo::exists(cache() + "/DNE_UFCEP.cache"));
    EXPECT_FALSE(QFileInfo::exists(cache() + "/DNE_CaixaPostalComunitariaFaixa.cache"));

    std::int64_t ultimo = 0, total = 0;
    carregar(conjuntos, [&](std::int64_t f, std::int64_t t) {
        // Progress must not go backwards within a run.
        EXPECT_GE(f, ultimo);
        ultimo = f;
        total = t;
    });
    EXPECT_EQ(avancos, 2);
    // The total is in bytes and includes the state file, although that one comes from the cache in
    // this run.
    EXPECT_EQ(total, QFileInfo(uf).size() + QFileInfo(cpc).size());
    // The same sets are used again after the cancel, so 120 shows that the 50 records of the
    // interrupted run were not kept alongside the new ones.
    EXPECT_EQ(conjuntos[TTipoDNE::Log_Faixa_CPC].RecordCount(), 120);
    EXPECT_EQ(lidos, QStringList({"LOG_FAIXA_CPC.TXT"}));
    EXPECT_EQ(TextoCarregandoArquivoDNE(cpc), u8("Aguarde enquanto o sistema carrega o arquivo...\r") + cpc);
}

} // namespace
