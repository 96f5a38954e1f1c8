// A ticket laid out on its pre-printed form and printed in text mode: the printer bytes of one
// ticket against a golden file, and the refusals of the chain.

#include "engines_support.h"
#include "KyTestDescontos.h"

#include "TextPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Prints tickets through TDM into a plain file named as the printer, and compares the bytes. The
// fixture fills the chain a print follows: product and number range, form and fields, terminal,
// printer, ticket. GerarLayoutImpressao walks that chain from company, model, series and number,
// while PaginaBilhete and ImprimirBilhete take a ready layout string, so layout rules are tested
// apart from the stored form. lerArquivo gives empty bytes for a file it cannot open, so a ticket
// that was never printed differs from a filled golden file.
QByteArray lerArquivo(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Form BPR/1 of company 00001: a 12-line, 80-column layout for numbers 1 to 1000 (another layout
// serves 1001 to 2000), printed at terminal CAIXA01 on a printer that is a file. Ticket 123 is a
// tele-sale of a partial senior voucher on the interstate line 00010, in transit at its stop.
class BilheteTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The path is only named here, not created. A file found there later means that something
        // was sent to the printer, which the refusal test relies on.
        impressora = pasta.filePath(QStringLiteral("lp0"));
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa) VALUES (1, 'P1', "
                           "'Bilhete', 'Impresso', 10)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, "
                           "NumeroInicial, NumeroFinal, Tipo, SubTipo)"
                           " VALUES (1, 1, 1, 1, 2000, 'Passagem', 'Normal')"),
            QStringLiteral("INSERT INTO Formulario (Id, Descricao, Altura, Largura, LPP) VALUES (1, 'Bilhete "
                           "rodoviário', 12, 80, 'Seis'),"
                           " (2, 'Bilhete novo', 10, 60, 'Oito')"),
            QStringLiteral("INSERT INTO ProdutoFormulario (Produto_Id, Formulario_Id, NumeroInicial, NumeroFinal) "
                           "VALUES (1, 1, 1, 1000),"
                           " (1, 2, 1001, 2000)"),
            QStringLiteral("INSERT INTO FormularioCampo (Formulario_Id, Nome, Superior, Esquerda, FonteTamanho, "
                           "FonteNegrito, FonteItalico,"
                           " FonteSublinhado, Imprimir, Prefixo, Sufixo, FormatarValor) VALUES"
                           " (1, 'Linha_Descricao', 1, 1, 5, 1, 0, 0, 1, NULL, NULL, 0),"
                           " (1, 'Tipo', 2, 1, 10, 0, 0, 0, 1, NULL, NULL, 0),"
                           " (1, 'NomePass', 3, 1, 12, 0, 1, 0, 1, 'Passageiro: ', NULL, 0),"
                           " (1, 'Poltrona', 4, 1, 20, 0, 0, 0, 1, 'Poltrona ', NULL, 0),"
                           " (1, 'Tarifa', 4, 60, 10, 0, 0, 1, 1, 'R$ ', NULL, 1),"
                           " (1, 'Total', 5, 70, 17, 1, 0, 0, 1, 'Total R$ ', ' (com taxas e seguro)', 1),"
                           " (1, 'EmTransito', 6, 1, 10, 0, 0, 0, 1, NULL, NULL, 0),"
                           " (1, 'Documento', 7, 1, 10, 0, 0, 0, 1, 'Doc.: ', NULL, 0),"
                           " (1, 'DataViagem', 8, 1, 10, 0, 0, 0, 1, 'Viagem ', NULL, 0),"
                           " (1, 'HoraPartida', 8, 20, 10, 0, 0, 0, 1, 'Partida ', NULL, 0),"
                           " (1, 'CodLin', 9, 1, 10, 0, 0, 0, 0, NULL, NULL, 0),"
                           " (2, 'Bilhete', 1, 1, 10, 0, 0, 0, 1, NULL, NULL, 0)"),
            QStringLiteral("INSERT INTO SeccionamentoPDV (Id, Seccionamento_Id, Terminal) VALUES (5, 2, 'CAIXA01')"),
            QStringLiteral(
                "INSERT INTO ProdutoImpressora (Produto_Id, SeccionamentoPDV_Id, Impressora) VALUES (1, 5, '%1')")
                .arg(impressora),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, "
                "Desemb,"
                " Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa, Seguro,"
                " Pedagio, TaxaEmb, Balsa, NomePass, NumDoc, OrgExp, Operador, SitBilh, NumAlp, AlpIdosoParcial) VALUES"
                " ('00001', '       BPR', '    1', '0000000123', '0002', '00010', '0001', '0002', '0004', '0002', '1',"
                " '2024-05-10', '2024-05-20', '2024-05-20', '08:30:00', '11:45:00', '12', '3', '12', '01', 1234.50, "
                "2.50,"
                " 3.10, 4.75, 0, 'José da Conceição_Müller@lar', '12345678', 'SSP/PR', 'Z31', 'N', 77, 1)"),
            QStringLiteral(
                "INSERT INTO Desconto (Id, Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem) VALUES"
                " (1, 'PROMO', 10, 'Efetivo', 1, 'Cheia', 'Promo 10')"),
        });
        KyFrequenciaVendaDescontos();
        // Terminal 5 is the one ProdutoImpressora ties to the file. The session value decides the
        // printer, so it must be set before a ticket is printed.
        sessao("SeccionamentoPDV_Id", "5");
    }

    QTemporaryDir pasta;
    QString impressora;
};

TEST_F(BilheteTest, OneTicketOnItsFormAsPrinterBytes)
{
    dm.GerarLayoutImpressao(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"), QStringLiteral("123"));
    const QByteArray impresso = lerArquivo(impressora);
    const QString esperado = KyTestDb::sourceDir() + QStringLiteral("/sales/engines/tests/data/bilhete.escp");
    // The whole byte stream counts, control codes included, so a change of style or position shows
    // as well as a change of text.
    if (impresso != lerArquivo(esperado)) {
        // The bytes printed, beside the test, for a look when the layout changes on purpose.
        QFile atual(QDir::current().filePath(QStringLiteral("bilhete.escp.atual")));
        if (atual.open(QIODevice::WriteOnly))
            atual.write(impresso);
        FAIL() << "the printed ticket differs from " << esperado.toStdString() << "; got "
               << atual.fileName().toStdString();
    }
}

TEST_F(BilheteTest, TheTextsTheLayoutPlaces)
{
    // The same layout through the page it makes: fields in line and column order, upper case,
    // the separators of the hand-over text out of the values, the right edge cutting.
    const QString layout =
        QStringLiteral("José_3_1_Sr. __12_0_1_0@10,00_4_60_R$ __10_0_0_1@ABCDEFGHIJKLMNOP_5_76___17_1_0_0@");
    const TextPage pagina = TDM::PaginaBilhete(layout, QStringLiteral("oito"), 12, 80);
    // The word is passed in lower case, while the form table spells it Oito, and must still give 8
    // lines per inch.
    EXPECT_EQ(pagina.linesPerInch(), 8);
    const std::vector<TextPage::Item> itens = pagina.items();
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0].text, QStringLiteral("SR. JOSÉ"));
    EXPECT_EQ(itens[0].style.pitch, TextPitch::Cpi12);
    EXPECT_TRUE(itens[0].style.italic);
    EXPECT_FALSE(itens[0].style.bold);
    EXPECT_EQ(itens[1].text, QStringLiteral("R$ 10,00"));
    EXPECT_TRUE(itens[1].style.underline);
    EXPECT_EQ(itens[2].style.pitch, TextPitch::Cpi17);
    EXPECT_TRUE(itens[2].style.bold);
    // Sixteen letters from column 76 of an 80-column form cannot all fit. The test asks only that
    // some are lost, not how many.
    EXPECT_LT(itens[2].text.size(), 16) << "cut at the form's right edge";
    const std::vector<TextPage::Item> largo =
        TDM::PaginaBilhete(QStringLiteral("A_1_1___5_0_0_0@"), QStringLiteral("Seis"), 12, 80).items();
    ASSERT_FALSE(largo.empty());
    EXPECT_EQ(largo[0].style.pitch, TextPitch::Expanded);
    // Size 9 gives the normal pitch. The first field, of size 20, stands on the line above and its
    // pitch is not checked.
    const std::vector<TextPage::Item> dois =
        TDM::PaginaBilhete(QStringLiteral("A_1_1___20_0_0_0@B_2_1___9_0_0_0@"), QStringLiteral("Seis"), 12, 80).items();
    ASSERT_GE(dois.size(), 2u);
    EXPECT_EQ(dois[1].style.pitch, TextPitch::Normal);
}

TEST_F(BilheteTest, RefusalsOfTheChainPrintNothing)
{
    const auto gerar = [&](const char* numero) {
        return erroDe([&] {
            dm.GerarLayoutImpressao(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                    QString::fromLatin1(numero));
        });
    };
    // 5000 lies outside both number ranges of the product. It has no ticket row either, so the
    // message shows that the form is looked up before the ticket.
    EXPECT_EQ(gerar("5000"), QStringLiteral("Formulário não disponivel para esse modelo e série."));
    // 124 is within the first range, so the form is found and the missing ticket is what stops the
    // print.
    EXPECT_EQ(gerar("124"), QStringLiteral("Bilhete não encontrado."));
    sessao("SeccionamentoPDV_Id", "6");
    // Ticket 123 is complete, but no ProdutoImpressora row exists for terminal 6.
    EXPECT_EQ(gerar("123"), QStringLiteral("Impressora não cadastrada ou indisponível."));
    EXPECT_FALSE(QFile::exists(impressora));

    // A layout that breaks half-way sends no page; a printer that cannot be written says so.
    EXPECT_EQ(erroDe([&] {
                  // The second record has x where its line number belongs. The first is valid, yet
                  // nothing of it may reach the file, so the layout must be read in full before
                  // the printer is opened. The message quotes a capital X because the text is
                  // already in upper case when it is converted.
                  TDM::ImprimirBilhete(QStringLiteral("A_1_1___10_0_0_0@B_x_1___10_0_0_0@"), impressora,
                                       QStringLiteral("Seis"), 12, 80);
              }),
              QStringLiteral("'X' não é um valor inteiro válido"));
    EXPECT_TRUE(erroDe([&] {
                    // Three parts instead of nine: a short record is an error, not a field with
                    // defaults.
                    TDM::ImprimirBilhete(QStringLiteral("A_1_1@"), impressora, QStringLiteral("Seis"), 12, 80);
                }).startsWith(QStringLiteral("Layout de impressão inválido")));
    EXPECT_FALSE(QFile::exists(impressora));
    EXPECT_FALSE(erroDe([&] {
                     // The folder nada does not exist, so the file cannot be created. Only the
                     // presence of an error is checked, not its wording.
                     TDM::ImprimirBilhete(QStringLiteral("A_1_1___10_0_0_0@"),
                                          pasta.filePath(QStringLiteral("nada/lp0")), QStringLiteral("Seis"), 12, 80);
                 }).isEmpty());
}

} // namespace
