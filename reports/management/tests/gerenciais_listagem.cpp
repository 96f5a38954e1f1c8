// The agency listing: the sections of a state, of a group or of some poles with their person's
// e-mail, address and telephones, those lacking a person or a locality left out, each listing
// replacing the last; a cancelled search leaving the list empty; the count; the PDF read back.

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGridComandos.h"
#include "KyGridPdf.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "ListagemAgencias.h"
#include "SeccionamentosFiltro.h"
#include "uRelListagemAgencias.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testes_listagem {

// Fetched from the test data module at each call, so no reference is kept past the release of the
// module at the suite's end.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// Each test starts from the same five sections, since SetUp resets the database before filling it;
// a test may therefore add rows, as the PDF one does, without touching the counts of the others.
class ListagemAgencias : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Santa Catarina must give two sections, 0001 and 0002: 0004 is in Joinville too but has
        // no person. Group 7 holds 0003 and 0004 and must give 0003 alone, for the same reason.
        // The empty e-mail, address and telephones of some rows show that only a missing person or
        // locality drops a section.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1), (2, 'RS', 'RIO GRANDE "
            "DO SUL', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'JOINVILLE', 1), (2, 'BLUMENAU', 1), (3, 'TORRES', 2)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, eMailWeb) VALUES (1, 'Juridica', 'AGENCIA A', 'a@agencia.com.br'),"
            " (2, 'Juridica', 'AGENCIA B', NULL), (3, 'Juridica', 'AGENCIA C', 'c@agencia.com.br')",
            // 0004 has no person and 0005 no locality: neither is listed.
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id, Endereco, Telefone1,"
            " Telefone2) VALUES (1, '0001', 'JOINVILLE CENTRO', 'Agência', 1, 1, 'RUA A, 10', '4733330001', NULL),"
            " (2, '0002', 'BLUMENAU', 'Agência', 2, 2, NULL, NULL, '4733330002'),"
            " (3, '0003', 'TORRES', 'Agência', 3, 3, 'AV. MAR', NULL, NULL),"
            " (4, '0004', 'SEM PESSOA', 'Agência', 1, NULL, NULL, NULL, NULL),"
            " (5, '0005', 'SEM LOCALIDADE', 'Agência', NULL, 1, NULL, NULL, NULL)",
            "INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (7, 'LITORAL')",
            "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (7, 3), (7, 4)",
        });
    }
    // Walks the whole list and leaves the cursor at its end, so a caller that wants the fields of
    // a given row must look that row up afterwards.
    static QStringList Codigos(TKyClientDataSet& l)
    {
        QStringList c;
        for (l.First(); !l.Eof(); l.Next())
            c << l.FieldByName("Codigo").AsString();
        return c;
    }
};

TEST_F(ListagemAgencias, UmaUFOuUmGrupoComSeusDadosCadaListagemSubstituiAAnterior)
{
    TKyClientDataSet l;
    // The dataset is prepared once, before the first listing, and then takes both listings of this
    // test.
    PrepararListagemAgencias(l);
    EXPECT_EQ(ListarAgencias(l, C(), TFiltroSeccionamentos::DaUF(1), 0), 2);
    // In the order of country, state, locality and name: Blumenau before Joinville.
    EXPECT_EQ(Codigos(l), (QStringList{"0002", "0001"}));
    // Codigos has moved the cursor to the end, so the row is found again here. ASSERT is used
    // because the field checks below would otherwise read another section.
    ASSERT_TRUE(l.Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("0001"))));
    EXPECT_EQ(l.FieldByName("Nome").AsString(), QStringLiteral("JOINVILLE CENTRO"));
    EXPECT_EQ(l.FieldByName("Localidade").AsString(), QStringLiteral("JOINVILLE"));
    EXPECT_EQ(l.FieldByName("endereco").AsString(), QStringLiteral("RUA A, 10"));
    EXPECT_EQ(l.FieldByName("UF").AsString(), QStringLiteral("SC"));
    EXPECT_EQ(l.FieldByName("Pais").AsString(), QStringLiteral("BRASIL"));
    EXPECT_EQ(l.FieldByName("Telefone1").AsString(), QStringLiteral("4733330001"));
    // A telephone missing in the section must stay null in the list and not become an empty text.
    EXPECT_TRUE(l.FieldByName("Telefone2").IsNull());
    EXPECT_EQ(l.FieldByName("email").AsString(), QStringLiteral("a@agencia.com.br"));
    // The last argument of ListarAgencias ends up in this field: 0 for a listing by state, 7 for
    // the group below.
    EXPECT_EQ(l.FieldByName("Grupo_Id").AsInteger(), 0);

    // The group lists its own sections only, marked with the group.
    EXPECT_EQ(ListarAgencias(l, C(), TFiltroSeccionamentos::DoGrupo(7), 7), 1);
    // Had the listing been added to the former one, 0002 and 0001 would still be here beside 0003.
    EXPECT_EQ(Codigos(l), QStringList{"0003"});
    // No new lookup is needed after Codigos: with a single row listed, the cursor at the end still
    // reads that row.
    EXPECT_EQ(l.FieldByName("Grupo_Id").AsInteger(), 7);
}

TEST_F(ListagemAgencias, TelaListaPorUFBuscaCanceladaEsvaziaEConta)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    kyforms::Mensagens msgs;
    TFRelListagemAgencias* f = ExibirRelListagemAgencias();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Listagem de seccionamentos"));
    // The answer to the search is arranged before the click, because the click opens the search
    // and returns only when it is closed.
    kyforms::EscolherNaBusca(QStringLiteral("SANTA"));
    f->navAgenciaEmitenteUFClick();
    EXPECT_EQ(f->cdsAgenciaEmitente->RecordCount(), 2);
    // The data source is joined to the dataset after a listing and parted from it after a
    // cancelled search, so both states are checked.
    EXPECT_EQ(f->dtsAgenciaEmitente->DataSet(), f->cdsAgenciaEmitente);
    f->popVoucher->Count();
    // value(0) gives an empty text if no message came, so the comparison fails without reading
    // past the end of the list.
    EXPECT_EQ(msgs.textos.value(0), QStringLiteral("2 registro(s)"));

    // The same search text as before, but closed with its cancel button: the two rows of the first
    // listing must go, not stay on show.
    kyforms::EscolherNaBusca(QStringLiteral("SANTA"), "BtnCancel");
    f->navAgenciaEmitenteUFClick();
    EXPECT_EQ(f->cdsAgenciaEmitente->RecordCount(), 0);
    EXPECT_EQ(f->dtsAgenciaEmitente->DataSet(), nullptr);
    // Showing the form a second time must give back the one already open, not a new one.
    EXPECT_EQ(ExibirRelListagemAgencias(), f);
}

// Paginas counts the page objects and Caixas keeps one text per page box found. The two may differ
// in number, since PDF lets pages inherit the box from their parent.
struct TPaginasPdf {
    int Paginas = 0;
    QStringList Caixas;
};

// Searches the raw bytes without parsing the PDF, so it sees only page objects written
// uncompressed. Latin-1 gives one character per byte, which keeps binary parts from upsetting the
// text. A file that does not open fails the EXPECT and yields no pages and no boxes.
TPaginasPdf LerPdf(const QString& Arquivo)
{
    QFile a(Arquivo);
    EXPECT_TRUE(a.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(a.readAll());
    TPaginasPdf r;
    // The lookahead refuses a longer name: "/Type /Page" followed by a line break counts, while
    // "/Type /Pages", the node that holds the pages, does not.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    static const QRegularExpression caixa(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    for (auto it = pagina.globalMatch(texto); it.hasNext(); it.next())
        ++r.Paginas;
    // Here next() is called in the body, which needs the match, so the loop header does not
    // advance; the loop above does it there.
    for (auto it = caixa.globalMatch(texto); it.hasNext();) {
        QStringList n;
        // Rounding removes the fractions: 297 mm by 210 mm are 841.89 by 595.28 points and become
        // "842 595".
        for (const QString& v : it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            n << QString::number(qRound(v.toDouble()));
        r.Caixas << n.join(QLatin1Char(' '));
    }
    return r;
}

TEST_F(ListagemAgencias, PdfEmA4PaisagemComUmaPaginaPorBlocoDeLinhas)
{
    // Sixty more sections in Santa Catarina: two landscape pages.
    QStringList secoes;
    // Ids 100 to 159 and codes 1000 to 1059, clear of those of SetUp. Each has locality 2 and
    // person 1, without which it would be left out of the listing.
    for (int i = 0; i < 60; ++i)
        secoes << QStringLiteral("(%1, '%2', 'AGENCIA %1', 'Agência', 2, 1)").arg(100 + i).arg(1000 + i);
    KyTestDb::instance().exec(
        QStringList{"INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES "
                    + secoes.join(QLatin1Char(','))});
    TFRelListagemAgencias* f = ExibirRelListagemAgencias();
    // Listar is called directly with the filter, so this test needs no search dialog.
    f->Listar(TFiltroSeccionamentos::DaUF(1), 0);
    // 60 new sections and the 2 of SetUp. The page count below depends on this number, hence the
    // ASSERT.
    ASSERT_EQ(f->cdsAgenciaEmitente->RecordCount(), 62);
    QTemporaryDir pasta;
    QString erro;
    // Taken from the grid after the listing, and used for the good export and for the refused ones
    // alike.
    const GridExportSource grade = KyGridExportSource(*f->cxAgencias);
    // The name goes in without an extension and the file is read back with ".pdf". A failure comes
    // as false with its cause in erro, which is printed.
    ASSERT_TRUE(KyGravarGradePdf(grade, TFRelListagemAgencias::PaginaPdf(), pasta.path(),
                                 QStringLiteral("ListagemAgencia"), erro))
        << erro.toStdString();
    const TPaginasPdf pdf = LerPdf(pasta.filePath(QStringLiteral("ListagemAgencia.pdf")));
    EXPECT_EQ(pdf.Paginas, 2);
    // A4 landscape in points, the wider side first.
    ASSERT_FALSE(pdf.Caixas.isEmpty());
    for (const QString& c : pdf.Caixas)
        EXPECT_EQ(c, QStringLiteral("0 0 842 595"));
    // Only the file aside was ever written in the folder: nothing else stays there.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"ListagemAgencia.pdf"});

    // A name that would leave the folder writes nothing.
    for (const char* nome : {"../fora", "sub/arquivo.pdf", ".."}) {
        // The three names try a parent folder, a subfolder and the parent alone. Each must be
        // refused by returning false.
        EXPECT_FALSE(
            KyGravarGradePdf(grade, TFRelListagemAgencias::PaginaPdf(), pasta.path(), QString::fromLatin1(nome), erro))
            << nome;
    }
    // The same list as before the refusals: the first PDF is still there and nothing has joined
    // it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"ListagemAgencia.pdf"});
}

} // namespace testes_listagem
