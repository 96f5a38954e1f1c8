// The tele-sale's purchase e-mail on the private server: the page for one open line of three
// tickets and one reserved line against a golden file, with names and a receipt holding "<", "&"
// and quotes; the queue row with the client's e-mail in lower case; the typed collector before the
// registered one; nothing queued without an e-mail.

#include "../../engines/tests/engines_support.h"

#include "EmailCompraTelevenda.h"
#include "KyGolden.h"
#include "KyQuery.h"

namespace televendaPos {
namespace {

class EmailCompraTest : public VendaTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the rows below use the connection it prepares and refer to
        // Seccionamento 1, 2 and 3, which are not inserted here.
        VendaTest::SetUp();
        exec({
            QStringLiteral(
                "INSERT INTO Parametro (Nome, Valor) VALUES"
                " ('EmailRemetenteTelevenda', 'televenda@operador-demo.com.br'),"
                " ('EmpresaNomeEmail', 'Viação Demonstração'), ('EmpresaSloganEmail', 'Viaje \"bem\" & seguro'),"
                " ('EmpresaLogoEmail', 'https://operador-demo.com.br/logo.png?a=1&b=2')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, Telefone1) VALUES"
                           " (50, 'Fisica', 'Ana <Souza> & Cia', '4133224455'),"
                           " (51, 'Fisica', 'Carlos Coletor', '4133001122')"),
            QStringLiteral(
                "INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (50, '529.982.247-25'), (51, '111.444.777-35')"),
            QStringLiteral(
                "INSERT INTO Alp (Id, Tipo, Numero, Confirmada, DataOperacao, Seccionamento_Id_AgenciaEmitente,"
                " Seccionamento_Id_AgenciaDestino, Pessoa_Id_Cliente, Pessoa_Id_Destino, Pessoa_Nome_Destino,"
                " Pessoa_Docto_Destino, Pessoa_Telefone_Destino) VALUES (70, 'Televenda', 321, 1, '2026-03-02',"
                " 2, 3, 50, 51, 'João & <Filho>', '123.456.789-09', '43999887766')"),
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade,"
                           " Seccionamento_Id_Origem, Seccionamento_Id_Destino) VALUES"
                           " (80, 70, 100, 2.5, 5, 3, 1, 2), (81, 70, 57.05, NULL, 3, 1, 2, 3)"),
            QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (80, 1.5)"),
            QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (80, 'Efetivo', 10)"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Viagem, HorPart, Poltrona,"
                           " NomePass, SitBilh) VALUES (90, '00001', '       BPE', '    1', '0000000012', '2026-03-05',"
                           " '07:30:00', 12, 'maria d''ávila', 'N')"),
            QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (81, 90)"),
            QStringLiteral(
                "INSERT INTO AlpRecebimento (ALP_Id, CodigoRecebimento, ComprovanteTEF) VALUES (70, 'R1',"
                " '{VIA CLIENTE}\\\\Cartão visa final 1111\\\\2a via-estabelecimento\\\\Total R$ 300 & <fim>')"),
        });
    }
};

TEST_F(EmailCompraTest, ThePageOfAnOpenLineOfThreeTicketsAndAReservedLine)
{
    const TEmailCompra e = MontarEmailCompra(dm.Connection, 70, QStringLiteral("  Ana.Souza@Exemplo.COM "));
    EXPECT_EQ(e.Remetente, QStringLiteral("televenda@operador-demo.com.br"));
    EXPECT_EQ(e.Destinatario, QStringLiteral("ana.souza@exemplo.com"));
    EXPECT_EQ(e.Assunto, QStringLiteral("Compra via televenda nº 321"));
    EXPECT_EQ(e.TipoMensagem, QStringLiteral("html"));
    // The whole page is compared as UTF-8 bytes, so a change of template, order, amount format or
    // accent shows up here and needs the golden file changed with it.
    ExpectGolden(e.Mensagem.toUtf8(), QStringLiteral("sales/tickets/tests/golden/televenda_email_compra.html"));
    // This check and the next do not depend on the golden file, so they still fail if that file is
    // regenerated from a page with raw names or unfilled fields. The client is stored as "Ana
    // <Souza> & Cia", so an unescaped name would contain "<Souza>".
    EXPECT_FALSE(e.Mensagem.contains(QStringLiteral("<Souza>"))) << "database values are escaped";
    EXPECT_FALSE(e.Mensagem.contains(QStringLiteral("<#"))) << "every template field filled";
}

TEST_F(EmailCompraTest, TheQueueRowTheRegisteredCollectorTheOtherReceiptsAndNoEMail)
{
    // An address of blanks only counts as no address: the result is 0 in place of a queue id, and
    // no error is raised.
    EXPECT_EQ(EnviarEmailCompra(dm.Connection, 70, QStringLiteral("   ")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM EnviarEmail")), 0);

    // Emptying the three typed collector fields makes the page fall back on person 51, the
    // registered collector. The sale's own receipt is deleted and one linked through AlpAcertoTEF
    // takes its place, so the receipt text found below can only come from that second source.
    exec({QStringLiteral("UPDATE Alp SET Pessoa_Nome_Destino = NULL, Pessoa_Docto_Destino = NULL,"
                         " Pessoa_Telefone_Destino = NULL WHERE Id = 70"),
          QStringLiteral("DELETE FROM AlpRecebimento"),
          QStringLiteral("INSERT INTO AcertoTEF (Id, Codigo, Comprovante) VALUES (5, 'A5', 'ACERTO\\\\LINHA 2')"),
          QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (70, 5)")});
    const int id = EnviarEmailCompra(dm.Connection, 70, QStringLiteral("Ana@Exemplo.com"));
    // The result is the key of the queue row read next, so the test stops here if there is none.
    ASSERT_GT(id, 0);
    const auto q = KyOpenQuery(dm.Connection, QStringLiteral("SELECT * FROM EnviarEmail WHERE Id = :Id"), {{"Id", id}});
    EXPECT_EQ(q->FieldByName("Remetente").AsString(), QStringLiteral("televenda@operador-demo.com.br"));
    EXPECT_EQ(q->FieldByName("Destinatario").AsString(), QStringLiteral("ana@exemplo.com"));
    EXPECT_EQ(q->FieldByName("Assunto").AsString(), QStringLiteral("Compra via televenda nº 321"));
    EXPECT_EQ(q->FieldByName("TipoMensagem").AsString(), QStringLiteral("html"));
    const QString html = q->FieldByName("Mensagem").AsString();
    // Name, document and telephone come from person 51: Pessoa.Nome, PessoaFisica.CPF and
    // Pessoa.Telefone1, now that the sale holds no typed values.
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b>Nome:</b> Carlos Coletor</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b>Documento:</b> 111.444.777-35</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b>Telefone:</b> 4133001122</p>")));
    // Each receipt line ends in a break, the last one too: the stored "ACERTO", backslash, "LINHA
    // 2" becomes "ACERTO<br>LINHA 2<br>".
    EXPECT_TRUE(html.contains(QStringLiteral(">ACERTO<br>LINHA 2<br></p>")));

    // A tele-sale the query cannot find queues nothing.
    EXPECT_EQ(erroDe([&] { EnviarEmailCompra(dm.Connection, 999, QStringLiteral("a@b.com")); }),
              QStringLiteral("Não foi possível montar o e-mail da Televenda 999: dados não encontrados."));
    // Still the single row queued above: neither the blank address nor the unknown tele-sale 999
    // left one behind.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM EnviarEmail")), 1);
}

} // namespace
} // namespace televendaPos
