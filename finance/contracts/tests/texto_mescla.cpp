// The contract text: the RTF reader's paragraphs, character formats, alignment, tables and
// escapes; a value escaped for RTF reads back as it was; the merge of a template against a golden
// file (a merge field in other letter case, a list with its "\Par" marks, the amount in words, a
// client whose name holds "{", "\" and accents, a merge field without a value kept); without a
// residential address the values go empty and the lists stay; a courtesy charter.

#include "MesclaContrato.h"
#include "TextoRtf.h"

#include "KyGolden.h"

#include "financeiro_apoio.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace financeiro {
namespace {

// The document's blocks as text, each with its alignment and the formats of its first fragment.
QString blocos(const QTextDocument& d)
{
    QStringList r;
    // Cells of a table are blocks of the document too, so this walk lists them in reading order
    // among the ordinary paragraphs. Skipping blocks without text leaves out the empty paragraphs
    // a document holds around a table or at its end.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty())
            continue;
        QString f;
        // The block has text here, so a first fragment exists. A format that starts later in the
        // paragraph goes unseen, which is why the test of italic and underline walks the fragments
        // itself.
        const QTextCharFormat c = b.begin().fragment().charFormat();
        if (c.fontWeight() == QFont::Bold)
            f += QLatin1Char('B');
        if (c.fontItalic())
            f += QLatin1Char('I');
        if (c.fontUnderline())
            f += QLatin1Char('U');
        // Size follows the style letters and alignment comes last, with no letter for left: a bold
        // centred paragraph of 16 points gives "B16C".
        f += QString::number(c.fontPointSize());
        if (b.blockFormat().alignment() & Qt::AlignHCenter)
            f += QLatin1Char('C');
        else if (b.blockFormat().alignment() & Qt::AlignRight)
            f += QLatin1Char('R');
        r << b.text() + QLatin1Char('[') + f + QLatin1Char(']');
    }
    return r.join(QLatin1Char('|'));
}

TEST(LeitorRtf, FormatosParagrafosETabelas)
{
    QTextDocument d;
    LerRtf(QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;})"
                          R"({\*\generator Gerador;}\pard\qc\fs32{\b T\'edtulo}\par)"
                          R"(\pard\fs24 Normal {\i it\'e1lico} {\ul sublinhado}\Par)"
                          R"(\pard\qr \u8364? 10\par)"
                          R"(\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row)"
                          R"(\trowd\cellx1000\cellx2000\pard\intbl C\cell D\cell\row)"
                          R"(\pard Fim\par})"),
           d);
    // Bold ends with its group while the size 12 lasts through each later \pard, which resets the
    // paragraph and not the characters. That is why the cells and "Fim" show [12] without a size
    // of their own.
    EXPECT_EQ(blocos(d), QStringLiteral("Título[B16C]|Normal itálico sublinhado[12]|€ 10[12R]|A[12]|B[12]|C[12]|D[12]|"
                                        "Fim[12]"));
    QTextTable* tabela = nullptr;
    // The cast is assigned inside the condition, so the loop stops at the first table and leaves a
    // null pointer when no child frame is one.
    for (QTextFrame* f : d.rootFrame()->childFrames())
        if ((tabela = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(tabela, nullptr);
    // Two rows and two columns in one number: 2 * 10 + 2. Two tables of one row would give 12, so
    // the check also proves that consecutive \trowd rows join.
    EXPECT_EQ(tabela->rows() * 10 + tabela->columns(), 22);
    EXPECT_EQ(tabela->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("D"));

    // Italic and underline are the fragments' own.
    QTextBlock normal = d.begin().next();
    QStringList fragmentos;
    for (auto it = normal.begin(); !it.atEnd(); ++it)
        fragmentos << it.fragment().text()
                          + (it.fragment().charFormat().fontItalic() ? QStringLiteral("/i") : QString())
                          + (it.fragment().charFormat().fontUnderline() ? QStringLiteral("/u") : QString());
    EXPECT_EQ(fragmentos.join(QLatin1Char(',')), QStringLiteral("Normal ,itálico/i, ,sublinhado/u"));

    // Not RTF: plain text.
    LerRtf(QStringLiteral("texto {simples}"), d);
    // The document still held the title and the table from the first reading, so equality here
    // also proves that LerRtf replaces the content and does not append to it.
    EXPECT_EQ(d.toPlainText(), QStringLiteral("texto {simples}"));
}

TEST(LeitorRtf, ValorEscapadoVoltaComoEra)
{
    // The values hold what RTF would take for its own: a backslash, braces, a literal "\par", a
    // tab and a literal "\'e9" that must come back as four characters and not as "é".
    for (const QString& v : {QStringLiteral("a\\b {c} \\par"), QStringLiteral("São Paulo – 3 € · Ação"),
                             QStringLiteral("coluna\tcoluna"), QStringLiteral("\\'e9 não é escape")}) {
        SCOPED_TRACE(v.toStdString());
        // EscaparRtf gives a fragment without header, and text that is not RTF is read as plain,
        // so the value needs the \rtf1 group around it. The space after \rtf1 ends the control
        // word and is no part of the text.
        EXPECT_EQ(TextoRtf(QStringLiteral("{\\rtf1 ") + EscaparRtf(v) + QLatin1Char('}')), v);
        EXPECT_FALSE(EscaparRtf(v).contains(QChar(0x00E3))) << "no character beyond ASCII in the source";
    }
}

// A document written back as RTF reads as it was, keeps its formats, and its merge fields are
// found by the merge even with letters beyond ASCII in their names.
TEST(EscritorRtf, DocumentoVoltaEOsMarcadoresFicamInteiros)
{
    const QString modelo = QStringLiteral(
        R"({\rtf1\ansi{\fonttbl{\f0 Times New Roman;}}\pard\qc{\b CONTRATO N\'ba <<<1.1.Numero_Contrato>>>}\par)"
        R"(\pard\ql Cobran\'e7a em <<<1.2.10.Endereco_Cobrança>>> {\i (S\'e3o Paulo) \{x\}}\par})");
    QTextDocument d;
    LerRtf(modelo, d);
    const QString rtf = EscreverRtf(d);
    EXPECT_EQ(TextoRtf(rtf), TextoRtf(modelo));
    QTextDocument relida;
    LerRtf(rtf, relida);
    // The second writing is compared with the first, not with the template, because the writer may
    // lay out the same document differently from the hand-written source.
    EXPECT_EQ(EscreverRtf(relida), rtf) << "written again, the same source";
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc"))) << rtf.toStdString();
    // The space after \b keeps the search from matching longer control words that start with the
    // same letter.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b ")));
    QTextDocument relido;
    LerRtf(rtf, relido);
    EXPECT_EQ(relido.begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    TValoresContrato v;
    v.Colunas = {{QStringLiteral("1.1.Numero_Contrato"), QStringLiteral("42")},
                 {QStringLiteral("1.2.10.Endereco_Cobrança"), QStringLiteral("RUA XV")}};
    // The merge runs on the written source, not on the template, so the name with "ç" has to be
    // recognised in the form EscreverRtf gave it.
    const QString mesclado = MesclarModelo(rtf, v);
    EXPECT_EQ(TextoRtf(mesclado).split(QLatin1Char('\n')).value(1),
              QStringLiteral("Cobrança em RUA XV (São Paulo) {x}"));
    EXPECT_TRUE(TextoRtf(mesclado).startsWith(QStringLiteral("CONTRATO Nº 42")));
}

// One pass over the template: a value that holds a merge field's text keeps it.
TEST(MesclarModelo, UmaPassagem)
{
    TValoresContrato v;
    v.Colunas = {{QStringLiteral("1.1.Numero_Contrato"), QStringLiteral("<<<1.8.Valor>>>")},
                 {QStringLiteral("1.8.Valor"), QStringLiteral("1,000.00")}};
    // The list carries its own RTF mark and line break, and the expected result holds both
    // unchanged: lists go in as RTF source.
    v.Listas[lcUF] = QStringLiteral("PR\\Par\r\n");
    // Field names match in either letter case. Of the six "<" in a row the last three open the
    // field and the first three stay as text. The unknown 9.9 and the unclosed "<<<aberto" pass
    // through untouched.
    EXPECT_EQ(MesclarModelo(QStringLiteral("<<<1.1.NUMERO_CONTRATO>>> <<<1.8.valor>>> <<<<<<2.1.Lista_UF_Contrato>>> "
                                           "<<<9.9>>> <<<aberto"),
                            v),
              QStringLiteral("<<<1.8.Valor>>> 1,000.00 <<<PR\\Par\r\n <<<9.9>>> <<<aberto"));
}

class Mescla : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        // Four backslashes in the C++ literal are two in the SQL text and one in the stored name,
        // beside the braces that would open an RTF group if they were merged unescaped.
        Exec(QStringLiteral("UPDATE Pessoa SET Nome = 'Turismo São {Alta} \\\\ Ação Ltda.' WHERE Id = 20"));
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (2, 'SC', 'Santa Catarina', 1)"));
        contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Pendente"), 12);
        Exec(QStringLiteral("UPDATE Contrato SET Acrescimo = 10, Desconto = 5, PlanoPagto_Id = 1, TipoDocumento_Id = 3"
                            " WHERE Id = :C"),
             {{"C", contrato}});
        Exec(QStringLiteral("INSERT INTO PassagemRequisitadaUF (Contrato_Id, UF_Id) VALUES (:C, 1), (:C, 2)"),
             {{"C", contrato}});
        // The two titles add up to 1,050.00, the same amount the test without a residential
        // address expects in words.
        Titulo(contrato, QStringLiteral("2.12-1"), "525.00", "2026-04-10", 0);
        Titulo(contrato, QStringLiteral("2.12-2"), "525.00", "2026-05-10", 0);
    }
    int contrato = 0;
};

// The line breaks are ordinary literals between the raw ones, since a raw string would keep "\r\n"
// as four characters. RTF readers skip them, so paragraphs come from \par alone. The list fields
// have no \par after them because the lists end their own lines.
const QString SModelo = QStringLiteral(
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}})"
    "\r\n"
    R"(\pard\qc\b CONTRATO N\'ba <<<1.1.numero_CONTRATO>>>\b0\par)"
    "\r\n"
    R"(\pard Contratante: <<<1.3.2.Nome>>>, CNPJ <<<1.3.12.1.CNPJ>>>, de <<<1.3.8.7.Cidade>>>-<<<1.3.8.8.UF>>>\par)"
    "\r\n"
    R"(Valor: R$ <<<1.8.Valor>>> (<<<1.8.1.Valor_Extenso>>>), plano <<<1.9.1.Descricao>>>\par)"
    "\r\n"
    R"(Estados: <<<2.1.Lista_UF_Contrato>>>)"
    "\r\n"
    R"(T\'edtulos:<<<4.2.Lista_Contas_Receber>>>)"
    "\r\n"
    R"(Sem valor: <<<9.9.Nada>>> <<<3.6.Lista_Viagens_Especiais>>>\par})");

TEST_F(Mescla, ModeloContraArquivo)
{
    const QString texto = MesclarModelo(SModelo, LerValoresContrato(C(), contrato));
    ExpectGolden(texto.toUtf8(), QStringLiteral("finance/contracts/tests/golden/contrato_mesclado.rtf"));
    // Reading the merged text back shows the braces and the backslash as characters; unescaped,
    // they would be taken as RTF syntax and vanish from the text.
    EXPECT_TRUE(TextoRtf(texto).contains(QStringLiteral("Contratante: TURISMO SÃO {ALTA} \\ AÇÃO LTDA., CNPJ")));
}

TEST_F(Mescla, SemEnderecoResidencialEComCortesia)
{
    Exec(QStringLiteral("UPDATE PessoaEndereco SET Tipo = 'Comercial' WHERE Pessoa_Id = 20"));
    TValoresContrato v = LerValoresContrato(C(), contrato);
    QString texto = TextoRtf(MesclarModelo(SModelo, v));
    // Fields known to the merge are replaced by nothing, hence the two spaces after "R$", unlike
    // 9.9.Nada, which has no entry and keeps its marks. The amount in words does not depend on the
    // address.
    EXPECT_TRUE(texto.contains(
        QStringLiteral("CONTRATO Nº \nContratante: , CNPJ , de -\nValor: R$  (UM MIL E CINQUENTA REAIS)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Estados: Paraná-PR\nSanta Catarina-SC\n"))) << texto.toStdString();

    Exec(QStringLiteral("UPDATE PessoaEndereco SET Tipo = 'Residencial'"));
    Exec(QStringLiteral("INSERT INTO ViagemEspecial (Contrato_Id, Tipo, eCortesia, Pessoa_Id_AutorizouCortesia)"
                        " VALUES (:C, 'Turismo', 1, 10)"),
         {{"C", contrato}});
    // The values are a snapshot of the database, so they are read again after the address and the
    // courtesy trip change.
    v = LerValoresContrato(C(), contrato);
    EXPECT_TRUE(v.Cortesia);
    texto = TextoRtf(MesclarModelo(SModelo, v));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor: R$ (Cortesia) (), plano"))) << texto.toStdString();
    // The list is a fragment meant for insertion in a template; wrapped in its own group it can be
    // read alone.
    const QString autorizacao =
        TextoRtf(QStringLiteral("{\\rtf1 ") + v.Listas[lcAutorizacaoCortesia] + QLatin1Char('}'));
    EXPECT_TRUE(autorizacao.contains(QStringLiteral("AUTORIZAÇÃO PARA CORTESIA EM VIAGENS ESPECIAIS")));
    EXPECT_TRUE(autorizacao.contains(QStringLiteral("Sr(a): VIAÇÃO TESTE LTDA., no dia: ")))
        << autorizacao.toStdString();
}

} // namespace
} // namespace financeiro
