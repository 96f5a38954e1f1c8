// The gross revenue statement's form offscreen: opened by its registered opener, its pages and
// parameters, the checks keeping the wizard on its page, no line group giving every line with
// revenue after the information, the result kept until a move back empties it, and the export to
// the spreadsheet and the web page.

#include "receita_apoio.h"

#include "KyDBGrid.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoReceitaBruta.h"
#include "uPaginaAgencias.h"

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace receita {
namespace {

using kyforms::Erro;

class TelaReceita : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        RegistrarDemoReceitaBruta();
        Abridor(QStringLiteral("ExibirDemoReceitaBruta"))();
        f = FindForm<TFDemoReceitaBruta>();
        ASSERT_NE(f, nullptr);
        f->edtDataInicial->setAsDate(Dia(2025, 2, 1));
        f->edtDataFinal->setAsDate(Dia(2025, 2, 28));
        f->cbxAnoAnterior->setMinValue(2005);
        f->cbxAnoAnterior->setMaxValue(2030);
        f->cbxAnoAnterior->setValue(2024);
    }
    // Forward to the result page.
    std::optional<QString> Demonstrativo()
    {
        return Erro([&] {
            while (f->Assistente->activePage() != f->pagDemonstrativo)
                f->Assistente->selectNextPage();
        });
    }
    TFDemoReceitaBruta* f = nullptr;
};

TEST_F(TelaReceita, PagesParametersAndChecks)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de receita bruta e quantitativo de passagens emitidas"));
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagGrupoAgencia, f->pagGrupoLinha, f->pagDemonstrativo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Agências", "Linhas", "Demonstrativo"}));
    EXPECT_EQ(f->findChild<QGroupBox*>(QStringLiteral("grpGrupoLinha"))->title(), QStringLiteral("Linhas"));
    EXPECT_EQ(f->findChild<QGroupBox*>(QStringLiteral("grpHorarioPorLinha"))->title(),
              QStringLiteral("Horários por linhas"));
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("&Exportar..."));
    EXPECT_FALSE(f->Agencias->Variante().RestringirSetor);
    EXPECT_EQ(f->cbxLinha_Tipo->Items(), (QStringList{"", "Estadual", "Federal"}));
    EXPECT_EQ(f->cbxViagem_Sentido->Items(), (QStringList{"", "Norte", "Sul"}));
    EXPECT_LE(f->width(), 1120);
    EXPECT_LE(f->height(), 600);
    // A second call brings the same form forward.
    Abridor(QStringLiteral("ExibirDemoReceitaBruta"))();
    EXPECT_EQ(FindForm<TFDemoReceitaBruta>(), f);

    struct Caso {
        TDateTime Inicial, Final;
        const char* Poder;
        const char* Mensagem;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {Dia(2025, 2, 1), {}, "", "O campo 'Data final' não pode ficar em branco."},
             {Dia(2025, 2, 2), Dia(2025, 2, 1), "", "Período inválido."},
             {Dia(2024, 12, 1), Dia(2025, 1, 31), "", "A data inicial e final devem pertencer ao mesmo ano."},
             {Dia(2025, 2, 1), Dia(2025, 2, 28), "77", "Poder concedente não cadastrado ou indisponível: 77"},
         }) {
        f->edtDataInicial->setAsDate(c.Inicial);
        if (c.Final.isZero())
            f->edtDataFinal->setText(QString());
        else
            f->edtDataFinal->setAsDate(c.Final);
        f->edtPoderConcedente_Id->setText(QString::fromLatin1(c.Poder));
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    }
    f->edtPoderConcedente_Id->setText(QStringLiteral("2"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->edtPoderConcedente_Descricao->Text(), QStringLiteral("DETER"));

    // The comparison year of the period itself, on the move to the result.
    f->Assistente->selectPriorPage();
    f->cbxAnoAnterior->setValue(2025);
    kyforms::Mensagens mensagens;
    EXPECT_EQ(Demonstrativo(), QStringLiteral("O ano de comparação deve ser menor que o ano do período de venda."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoLinha);
    EXPECT_TRUE(f->cdsDemo->IsEmpty());
}

TEST_F(TelaReceita, AllLinesWithRevenueKeptUntilAMoveBackAndExported)
{
    VendasFevereiro();
    kyforms::Mensagens mensagens;
    ASSERT_EQ(Demonstrativo(), std::nullopt);
    EXPECT_EQ(mensagens.textos, (QStringList{"Nenhum grupo de linha informado!\rO relatório será processado para "
                                             "todas as linhas com receita."}));
    EXPECT_EQ(f->cdsGrupoLinha->RecordCount(), 3);
    QStringList descricoes;
    for (f->cdsDemo->First(); !f->cdsDemo->Eof(); f->cdsDemo->Next())
        descricoes << f->cdsDemo->FieldByName("Linha_Descricao").AsString();
    // One group of every line, its total naming the last line's company; then the grand total.
    EXPECT_EQ(descricoes, (QStringList{"JOINVILLE x CURITIBA", "JOINVILLE x SAO BENTO", "",
                                       "TOTAL VIA B DE LINHAS COM RECEITA", "", "TOTAL GERAL"}));

    QTemporaryDir pasta;
    for (const char* nome : {"Demonstrativo.html", "Demonstrativo.xls"}) {
        const QString arquivo = pasta.filePath(QString::fromLatin1(nome));
        f->Exportar(arquivo);
        QFile lido(arquivo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly)) << nome;
        const QByteArray bytes = lido.readAll();
        EXPECT_FALSE(bytes.isEmpty()) << nome;
        ExpectGolden(bytes, QStringLiteral("reports/sales/tests/golden/receita_bruta_") + QString::fromLatin1(nome));
        if (QByteArray(nome).endsWith(".html")) {
            EXPECT_TRUE(bytes.contains("TOTAL GERAL"));
            EXPECT_TRUE(bytes.contains("Ano principal Passagens"));
            EXPECT_TRUE(bytes.contains("Ano comparado Total"));
        } else {
            // "Arquivo do Excel" is the SYLK text, not a binary workbook.
            EXPECT_TRUE(bytes.startsWith("ID;")) << bytes.left(16).toHex().constData();
            EXPECT_TRUE(bytes.contains("\"TOTAL GERAL\""));
        }
    }
    EXPECT_TRUE(mensagens.textos.contains(QStringLiteral("Operação concluída com sucesso.")));

    // A move back empties the lines and the result, so the next move forward builds again.
    f->Assistente->selectPriorPage();
    EXPECT_TRUE(f->cdsGrupoLinha->IsEmpty());
    EXPECT_TRUE(f->cdsDemo->IsEmpty());
    ASSERT_EQ(Demonstrativo(), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 6);
}

} // namespace
} // namespace receita
