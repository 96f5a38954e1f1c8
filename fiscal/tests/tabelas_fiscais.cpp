// The fiscal code tables offscreen on the real tables: a new ticket type non-transferable unless
// cleared, audited, with the reference lists of "Informativo"; the centralising CNPJ chosen by its
// searches, shown the same after a re-read and read by the BP-e sale's own look-up; the service
// types' labels; the ICMS base per state typed by its code.

#include "DataModule.h"
#include "KyDBGrid.h"
#include "uCadTabelasFiscais.h"

#include "fiscal_apoio.h"

namespace tabelasFiscais {
namespace {

using namespace fiscal;

class Tabelas : public FiscalTeste {};

TEST_F(Tabelas, TipoDePassagemIntransferivelPorPadraoEAuditado)
{
    TFCadTipoBilhete* f = ExibirCadTipoBilhete();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    // Read before anything is typed, so the 1 comes from the new record's defaults.
    EXPECT_EQ(m.FieldByName("Intransferivel").AsInteger(), 1) << "a new type is non-transferable";
    m.FieldByName("Codigo").setText(QStringLiteral("11"));
    m.FieldByName("Descricao").setText(QStringLiteral("IDOSO"));
    m.FieldByName("CSTBPe").setText(QStringLiteral("40"));
    m.FieldByName("TipoDescontoBPe").setText(QStringLiteral("02"));
    m.Post();
    m.Append();
    m.FieldByName("Codigo").setText(QStringLiteral("12"));
    m.FieldByName("Descricao").setText(QStringLiteral("PASSE"));
    m.FieldByName("Intransferivel").setText(QStringLiteral("não"));
    m.Post();
    // CONCAT gives null when one part is null, hence IFNULL for the type without a CST. The whole
    // table is compared: "11 40 1" kept the default flag, and "12 - 0" shows the typed "não"
    // stored as 0.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Codigo, ' ', IFNULL(CSTBPe, '-'), ' ', Intransferivel)"
                                   " FROM TipoBilhete ORDER BY Codigo")),
              QStringLiteral("11 40 1|12 - 0"));
    // The dataset stands on the second type, so its Id less one is the first type's, the two
    // having been inserted in a row. The audit also names DescricaoDescontoBPe and
    // TipoOperacaoBPe, which the test never typed: they were filled on the way to the insert.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT Atributo FROM Historico.Historico WHERE Entidade = 'TipoBilhete'"
                             " AND Operacao = 'Inclusao' AND Chave = :I ORDER BY Atributo"),
              {{"I", m.FieldByName("Id").AsInteger() - 1}}),
        QStringLiteral("Codigo|CSTBPe|Descricao|DescricaoDescontoBPe|Intransferivel|TipoDescontoBPe|TipoOperacaoBPe"));
    // A code is required, as the column's label says.
    m.Append();
    m.FieldByName("Descricao").setText(QStringLiteral("SEM CODIGO"));
    // No error gives an empty text, which fails the match just as a wrong message would.
    EXPECT_THAT(Erro([&] { m.Post(); }).value_or(QString()).toStdString(), ::testing::HasSubstr("Código"));
    m.Cancel();
}

TEST_F(Tabelas, InformativoTrazAsTresListasSeparadas)
{
    const QStringList linhas = TextoInformativoBPe().split(QStringLiteral("\r\n"));
    const QString separador(80, QLatin1Char('='));
    // Asserted, not expected: with fewer separators the indexes below would point outside the
    // list.
    ASSERT_EQ(linhas.count(separador), 2);
    const qsizetype primeiro = linhas.indexOf(separador);
    const qsizetype segundo = linhas.lastIndexOf(separador);
    EXPECT_EQ(linhas.first(), QStringLiteral("CST do BPe "));
    EXPECT_EQ(primeiro, 11) << "the title and the ten tax situations";
    EXPECT_EQ(linhas.at(primeiro + 1), QStringLiteral("Tipos de descontos e beneficios do BPe "));
    EXPECT_EQ(segundo - primeiro, 16) << "the title and the fourteen discount types";
    EXPECT_EQ(linhas.at(segundo + 1), QStringLiteral("Tipo de operação do BPe "));
    EXPECT_EQ(linhas.last(), QStringLiteral("9 - Operação não presencial, outros "));
    // The last section runs from segundo + 1 to segundo + 7, a title and six lines, so the list
    // has segundo + 8 lines and no empty one at its end.
    EXPECT_EQ(linhas.size(), segundo + 8);

    TFCadTipoBilhete* f = ExibirCadTipoBilhete();
    QString titulo;
    // Set up before the click, since the window has to be read and closed while it is open.
    whenModal([&](QWidget* janela) {
        titulo = janela->windowTitle();
        janela->close();
    });
    f->navMestreInformativoClick();
    EXPECT_EQ(titulo, QStringLiteral("Informativo para o BPe"));
}

TEST_F(Tabelas, CNPJCentralizadorDasBuscasLidoPelaVenda)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadCNPJCentralizador* f = ExibirCadCNPJCentralizador();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    // Fills one column as a user would. The column is selected first because the edit button acts
    // on the selected one, and the text to pick is given before the click that opens the search.
    const auto buscar = [&](const char* coluna, const char* texto) {
        f->Grid->setSelectedIndex(f->Grid->FindColumn(QLatin1String(coluna))->Index());
        kyforms::EscolherNaBusca(QString::fromUtf8(texto));
        f->GridEditButtonClick();
    };
    buscar("UF_Id", "SANTA");
    buscar("PessoaJuridica_Id", "EXPRESSO");
    buscar("PessoaEmpresa_Id", "VIACAO");
    EXPECT_EQ(m.FieldByName("UF_Descricao").AsString(), QStringLiteral("SC - SANTA CATARINA"));
    EXPECT_EQ(m.FieldByName("PessoaJuridica_CNPJ").AsString(), QStringLiteral("45.997.418/0001-53"));
    // Kept for the comparison after Close and Open, when the text has to come from the stored ids
    // and no longer from the search.
    const QString descricao = m.FieldByName("Empresa_Descricao").AsString();
    EXPECT_EQ(descricao, QStringLiteral("00001 - VIACAO SUL"));
    m.Post();
    m.Close();
    m.Open();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("Empresa_Descricao").AsString(), descricao) << "the same after a re-read";
    EXPECT_EQ(m.FieldByName("PessoaJuridica_Nome").AsString(), QStringLiteral("EXPRESSO NORTE LTDA"));

    // The contingency sale's look-up takes the legal person's CNPJ for company 00001 in Santa Catarina.
    QString uf;
    // The call answers in two ways: it returns the CNPJ and fills uf, here with the code 42 and
    // not with the letters SC.
    EXPECT_EQ(kyforms::DmDeTeste().BPe_CNPJCentralizador(QStringLiteral("0003"), QStringLiteral("00001"), uf),
              QStringLiteral("45.997.418/0001-53"));
    EXPECT_EQ(uf, QStringLiteral("42"));

    // Ids typed: the texts beside them follow; an id of nothing is refused.
    m.Edit();
    m.FieldByName("UF_Id").setText(QStringLiteral("1"));
    m.FieldByName("PessoaEmpresa_Id").setText(QStringLiteral("31"));
    EXPECT_EQ(m.FieldByName("UF_Descricao").AsString(), QStringLiteral("PR - PARANÁ"));
    EXPECT_EQ(m.FieldByName("Empresa_Descricao").AsString(), QStringLiteral("00002 - EXPRESSO NORTE"));
    // The refusal comes as the id is set, before a Post is tried.
    EXPECT_EQ(Erro([&] { m.FieldByName("PessoaJuridica_Id").setText(QStringLiteral("99")); }),
              QStringLiteral("Pessoa jurídica não cadastrada ou indisponível: 99"));
    // Drops the typed ids, so the stored record keeps the ones chosen by the searches.
    m.Cancel();
}

TEST_F(Tabelas, TiposDeServicoComSeusRotulos)
{
    // Both openers return the same form class, so one body checks the two tables; a case holds
    // just what differs between them.
    struct Caso {
        std::function<TFCadTipoServico*()> abrir;
        const char* tabela;
        const char* titulo;
        const char* categoria;
    };
    const Caso casos[] = {
        {[] { return ExibirCadTipoServicoANTT(); }, "TipoServicoANTT", "Cadastro de tipos de serviço ANTT",
         "Categoria ANTT"},
        {[] { return ExibirCadTipoServicoBPe(); }, "TipoServicoBPe", "Cadastro de tipos de serviço BP-e",
         "Categoria BP-e"},
    };
    for (const Caso& c : casos) {
        TFCadTipoServico* f = c.abrir();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo));
        TKyZDataSet& m = *f->dsMestre;
        EXPECT_EQ(m.FieldByName("Codigo").DisplayLabel(), QString::fromUtf8(c.categoria));
        m.Append();
        m.FieldByName("Codigo").setText(QStringLiteral("7"));
        m.FieldByName("Descricao").setText(QStringLiteral("EXECUTIVO"));
        m.Post();
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Codigo, ' ', Descricao) FROM %1").arg(QLatin1String(c.tabela))),
                  QStringLiteral("7 EXECUTIVO"))
            << c.tabela;
        // Only the code is given this time, so the missing description is what makes the Post
        // fail.
        m.Append();
        m.FieldByName("Codigo").setText(QStringLiteral("8"));
        EXPECT_TRUE(Erro([&] { m.Post(); }).has_value()) << "the description is required";
        m.Cancel();
    }
}

TEST_F(Tabelas, BaseDoICMSPorUFDigitadaPelaSigla)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFormUFBaseICMS* f = ExibirFormUFBaseICMS();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    // The five components of a new record start at 0, so a state posted without touching them has
    // them all off.
    for (const char* c : {"eTarifa", "eTaxaEmbarque", "eSeguro", "ePedagio", "eBalsa"})
        EXPECT_EQ(m.FieldByName(QLatin1String(c)).AsInteger(), 0) << c;
    // The message shows XX for the typed xx: the code is put in capitals before it is looked up,
    // which is also why sc is accepted below.
    EXPECT_EQ(Erro([&] { m.FieldByName("UF_Id").setText(QStringLiteral("xx")); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: XX"));
    m.FieldByName("UF_Id").setText(QStringLiteral("sc"));
    // The field takes the state's letters as text but holds its id.
    EXPECT_EQ(m.FieldByName("UF_Id").AsInteger(), kSC);
    EXPECT_EQ(m.FieldByName("UF_Nome").AsString(), QStringLiteral("SANTA CATARINA"));
    m.FieldByName("eTarifa").setText(QStringLiteral("Sim"));
    m.Post();
    // A state with every component off is kept as well; the search fills the state.
    m.Append();
    f->Grid->setSelectedIndex(f->Grid->FindColumn(QStringLiteral("UF_Id"))->Index());
    kyforms::EscolherNaBusca(QStringLiteral("PARAN"));
    f->GridEditButtonClick();
    EXPECT_EQ(m.FieldByName("UF_Sigla").AsString(), QStringLiteral("PR"));
    m.Post();
    // Each entry is the state's letters and its five flags in column order: SC10000 has eTarifa
    // alone switched on by "Sim", PR00000 has none.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(UF.Sigla, eTarifa, eTaxaEmbarque, eSeguro, ePedagio, eBalsa)"
                                   " FROM UFBaseICMS JOIN UF ON UF.Id = UFBaseICMS.UF_Id ORDER BY UF.Sigla")),
              QStringLiteral("PR00000|SC10000"));
    m.Close();
    m.Open();
    // SC was posted first, yet the reopened dataset stands on PR, so the order comes from the
    // state code and not from the insertion.
    EXPECT_EQ(m.FieldByName("UF_Sigla").AsString(), QStringLiteral("PR")) << "ordered by the state code";
}

} // namespace
} // namespace tabelasFiscais
