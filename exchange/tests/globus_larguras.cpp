// The fixed-width files of the outside systems with a character past the 16-bit range (an emoji)
// or a lone half of a surrogate pair in a text field: each is one "?" byte of the file and one
// character of the field's width, so the line keeps its length and every later field its place.

#include "ArquivoIntercambio.h"
#include "GlobusBilheteria.h"
#include "GlobusOutrasReceitas.h"
#include "KyDBClient.h"
#include "SistemaIntegradoArquivos.h"

#include <gtest/gtest.h>

#include <functional>

namespace larguras {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString kAlta(QChar(0xD83D));
const QString kBaixa(QChar(0xDE00));

// The file's bytes of one row whose text field holds Texto.
using Escritor = std::function<QByteArray(const QString& Texto)>;

using Valores = std::vector<std::pair<const char*, Variant>>;

// One row of the dataset Criar makes, with its values, as the bytes Gravar gives of it.
QByteArray UmaLinha(void (*Criar)(TKyClientDataSet&), const Valores& V,
                    const std::function<QByteArray(TKyClientDataSet&)>& Gravar)
{
    TKyClientDataSet dados;
    Criar(dados);
    dados.Append();
    for (const auto& [campo, valor] : V)
        dados.FieldByName(QLatin1String(campo)).setValue(valor);
    dados.Post();
    return Gravar(dados);
}

QByteArray Bilheteria(const Valores& V, bool Direto)
{
    return UmaLinha(globus::CriarDadosBilheteria, V, [Direto](TKyClientDataSet& dados) {
        if (Direto) {
            int registros = 0;
            return globus::ArquivoBilheteria(dados, {}, registros);
        }
        QStringList linhas;
        globus::GerarRegistroBilheteria(dados, linhas, {});
        return globus::ArquivoGlobus(linhas);
    });
}

QByteArray Bilheteria(const QString& Nome, bool Direto)
{
    return Bilheteria({{"Bilhete_Numero", "1"}, {"Parcelas", "01"}, {"Passageiro_Nome", Nome}, {"Serie_Codigo", "AB"}},
                      Direto);
}

QByteArray OutrasReceitas(const QString& Descricao)
{
    return UmaLinha(globus::CriarDadosOutrasReceitas, {{"Descricao", Descricao}, {"TipoPagamento", "02"}},
                    [](TKyClientDataSet& dados) {
                        QStringList linhas;
                        globus::GerarRegistroOutrasReceitas(dados, linhas);
                        return LinhasWin1252(linhas);
                    });
}

QByteArray BilhetesIntegrado(const QString& Modelo)
{
    return UmaLinha(sistemaIntegrado::CriarDadosBilhetes, {{"Modelo", Modelo}, {"Serie", "S1"}},
                    [](TKyClientDataSet& dados) { return LinhasWin1252(sistemaIntegrado::LinhasBilhetes(dados)); });
}

struct Arquivo {
    const char* Nome;
    Escritor Escrever;
    int Tamanho;
    // The 1-based place and width of the text field, whether it is right-aligned, and the field
    // that follows it with its bytes.
    int Inicio, Largura;
    bool Direita;
    int Seguinte;
    QByteArray BytesSeguinte;
};

const Arquivo kArquivos[] = {
    {"ticket office, written straight", [](const QString& t) { return Bilheteria(t, true); },
     globus::TamanhoRegistroBilheteria, 421, 36, false, 457, "AB    "},
    {"ticket office, from its preview", [](const QString& t) { return Bilheteria(t, false); },
     globus::TamanhoRegistroBilheteria, 421, 36, false, 457, "AB    "},
    {"other revenue", OutrasReceitas, globus::TamanhoRegistroOutrasReceitas, 122, 100, false, 222, "000000 00000000"},
    {"integrated system tickets", BilhetesIntegrado, sistemaIntegrado::TamanhoBilhete, 4, 10, true, 15, "   S1"},
};

struct Texto {
    QString Valor;
    QByteArray Campo; // its bytes before alignment
};

TEST(LarguraFixa, EveryFileKeepsItsWidthsWithCharactersPastTheCodeUnit)
{
    const Texto textos[] = {
        {QStringLiteral("JO ") + kEmoji + QStringLiteral(" S\u00C1"), "JO ? S\xC1"},
        {kEmoji + kEmoji + kEmoji, "???"},
        {QStringLiteral("ANA") + kAlta, "ANA?"},
        {kBaixa + QStringLiteral("ANA"), "?ANA"},
    };
    for (const Arquivo& a : kArquivos) {
        SCOPED_TRACE(a.Nome);
        for (const Texto& t : textos) {
            SCOPED_TRACE(t.Campo.toStdString());
            const QByteArray b = a.Escrever(t.Valor);
            ASSERT_EQ(b.size(), a.Tamanho + 2);
            EXPECT_TRUE(b.endsWith("\r\n"));
            const QByteArray brancos(a.Largura - t.Campo.size(), ' ');
            EXPECT_EQ(b.mid(a.Inicio - 1, a.Largura), a.Direita ? brancos + t.Campo : t.Campo + brancos);
            EXPECT_EQ(b.mid(a.Seguinte - 1, a.BytesSeguinte.size()), a.BytesSeguinte);
        }
        // A text longer than the field keeps its first characters, a pair never cut in two.
        const QString longo = QString(a.Largura - 1, QLatin1Char('X')) + kEmoji + QStringLiteral("YZ");
        const QByteArray b = a.Escrever(longo);
        ASSERT_EQ(b.size(), a.Tamanho + 2);
        EXPECT_EQ(b.mid(a.Inicio - 1, a.Largura), QByteArray(a.Largura - 1, 'X') + '?');
        EXPECT_EQ(b.mid(a.Seguinte - 1, a.BytesSeguinte.size()), a.BytesSeguinte);
    }
}

// Ending one field with the first half of a pair and starting the next with the second half makes
// two characters, not one that swallows a byte of the line.
TEST(LarguraFixa, HalvesInNeighbouringFieldsStayTwoCharacters)
{
    const Valores v{{"Parcelas", "01"},
                    {"Passageiro_Nome", QString(35, QLatin1Char('X')) + kAlta},
                    {"Serie_Codigo", kBaixa + QStringLiteral("12")}};
    const QByteArray arquivo = Bilheteria(v, true);
    EXPECT_EQ(Bilheteria(v, false), arquivo) << "the preview writes the same bytes";
    ASSERT_EQ(arquivo.size(), globus::TamanhoRegistroBilheteria + 2);
    EXPECT_EQ(arquivo.mid(420, 42), QByteArray(35, 'X') + "??12   ");
}

} // namespace larguras
