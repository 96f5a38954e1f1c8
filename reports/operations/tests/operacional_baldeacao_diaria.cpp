// The daily transfer report: the days of the month per reason with the mechanical subtotal and the
// total, the 31st counted, the reasons 15 and 16 left out on the road, a reason's row alone, the
// lines listed; and its print by fortnight as a golden text, a long list breaking its page with
// the header repeated.

#include "baldeacao_apoio.h"

#include "KyGolden.h"
#include "RelBaldeacaoDiaria.h"
#include "TextPrint.h"

namespace baldeacao {
namespace {

// Each row as "label|day:count ...|Total".
QStringList LinhasDiaria(TKyClientDataSet& d)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next()) {
        QStringList dias;
        for (int i = 1; i <= 31; ++i)
            if (const double q = d.FieldByName(QString::number(i)).AsFloat(); q != 0)
                dias << QStringLiteral("%1:%2").arg(i).arg(q);
        r << QStringList{d.FieldByName("Motivo").AsString(), dias.join(u' '),
                         d.FieldByName("Total").IsNull() ? QStringLiteral("-") : d.FieldByName("Total").AsString()}
                 .join(u'|');
    }
    return r;
}

class BaldeacaoDiaria : public Baldeacoes {
protected:
    void SetUp() override
    {
        Baldeacoes::SetUp();
        Exec(QStringLiteral("INSERT INTO MotivoBaldeacao (Id, Descricao) VALUES (15, 'PNEU'), (16, 'LIMPEZA')"));
        Baldeacao({.Data = Dia(1, 3)});
        Baldeacao({.Data = Dia(1, 3), .Motivos = {3, 7}});
        Baldeacao({.Data = Dia(31, 3), .Horario = 2, .Seccionamento = 3, .Motivos = {1}});
        Baldeacao({.Data = Dia(16, 3), .Motivos = {15}, .EmTrecho = 1});
        Baldeacao({.Data = Dia(17, 3), .Motivos = {3}, .EmTrecho = 1});
        Baldeacao({.Data = Dia(28, 2), .Motivos = {16}});
        Baldeacao({.Data = Dia(1, 4)});
    }
    TParametrosBaldeacaoDiaria Parametros(int mes = 3) const
    {
        TParametrosBaldeacaoDiaria p;
        p.Ano = 2025;
        p.Mes = mes;
        return p;
    }
    TKyClientDataSet dados;
};

TEST_F(BaldeacaoDiaria, DaysPerReasonWithTotalsAndFilters)
{
    struct Caso {
        const char* nome;
        std::function<void(TParametrosBaldeacaoDiaria&)> ajuste;
        QStringList linhas;
    };
    const std::vector<Caso> casos = {
        {"March",
         [](auto&) {},
         {"01 - TROCA DE VEÍCULO PROGRAMADA|31:1|1", "03 - PANE MECÂNICA|1:2 17:1|3", "07 - PANE ELÉTRICA|1:1|1",
          "15 - PNEU|16:1|1", "PROBLEMAS MECÂNICOS|1:3 16:1 17:1|5", "TOTAL|1:3 16:1 17:1 31:1|6"}},
        {"on the road: 15 and 16 never count",
         [](auto& p) { p.Filtro.EmTrecho = 1; },
         {"03 - PANE MECÂNICA|17:1|1", "PROBLEMAS MECÂNICOS|17:1|1", "TOTAL|17:1|1"}},
        {"a reason: its row alone",
         [](auto& p) { p.Filtro.MotivoBaldeacao_Id = 3; },
         {"03 - PANE MECÂNICA|1:2 17:1|-"}},
        {"the lines listed",
         [](auto& p) { p.Filtro.Linhas = {2}; },
         {"01 - TROCA DE VEÍCULO PROGRAMADA|31:1|1", "PROBLEMAS MECÂNICOS||0", "TOTAL|31:1|1"}},
        {"February of 28 days",
         [](auto& p) { p.Mes = 2; },
         {"16 - LIMPEZA|28:1|1", "PROBLEMAS MECÂNICOS|28:1|1", "TOTAL|28:1|1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrosBaldeacaoDiaria p = Parametros();
        c.ajuste(p);
        CarregarBaldeacaoDiaria(dados, C(), p);
        EXPECT_EQ(LinhasDiaria(dados), c.linhas);
    }
    TParametrosBaldeacaoDiaria p = Parametros(5);
    EXPECT_EQ(Erro([&] { CarregarBaldeacaoDiaria(dados, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(dados.IsEmpty());
    Exec(QStringLiteral("DELETE FROM Parametro"));
    EXPECT_EQ(Erro([&] { CarregarBaldeacaoDiaria(dados, C(), Parametros()); }),
              QStringLiteral("Parametro não configurado: MotivoBaldeacao"));
}

// The print of March, and of a list of 30 reasons whose second fortnight runs into a second page.
TEST_F(BaldeacaoDiaria, PrintsByFortnightAsGoldenPages)
{
    const QDateTime agora(QDate(2025, 4, 2), QTime(10, 30));
    CarregarBaldeacaoDiaria(dados, C(), Parametros());
    TextJob job;
    MontarImpressaoBaldeacaoDiaria(
        job, dados, {.Mes = 3, .UF = QStringLiteral("PR - PARANÁ"), .TipoLinha = QStringLiteral("Estadual")},
        QStringLiteral("VIACAO DEMO"), agora);
    ASSERT_EQ(job.pages().size(), 1u);
    ExpectGolden(TextJobPlainText(job), QStringLiteral("reports/operations/tests/golden/baldeacao_diaria.txt"));
    // The layout's lines: the header's seven (two filters), each fortnight's five heading lines
    // (the first one's closing line is the second one's top) and six rows, and the last line.
    const QList<QByteArray> linhas = TextJobPlainText(job).split('\n');
    int impressas = 0;
    for (const QByteArray& linha : linhas)
        impressas += linha.trimmed().isEmpty() ? 0 : 1;
    EXPECT_EQ(impressas, 30);
    const qsizetype segunda = linhas.indexOf(QByteArray("Segunda quinzena\r"));
    ASSERT_GT(segunda, 0);
    EXPECT_EQ(linhas[segunda - 1], QByteArray(80, '-') + '\r');

    TKyClientDataSet longa;
    PrepararBaldeacaoDiaria(longa);
    longa.setReadOnly(false);
    for (int i = 1; i <= 30; ++i) {
        longa.Append();
        longa.ForceValue(QStringLiteral("Motivo"),
                         QStringLiteral("%1 - MOTIVO DE NUMERO %1").arg(i, 2, 10, QLatin1Char('0')));
        for (int d = 1; d <= 31; ++d)
            longa.ForceValue(QString::number(d), double(d == i ? i : 0));
        longa.ForceValue(QStringLiteral("Total"), double(i));
        longa.Post();
    }
    TextJob dois;
    MontarImpressaoBaldeacaoDiaria(dois, longa, {.Mes = 2, .Motivo = QStringLiteral("03 - PANE MECÂNICA")},
                                   QStringLiteral("VIACAO DEMO"), agora);
    ASSERT_EQ(dois.pages().size(), 2u);
    for (const TextJobPage& pagina : dois.pages())
        for (const TextRun& r : pagina.runs)
            EXPECT_LE(r.line, 66);
    ExpectGolden(TextJobPlainText(dois),
                 QStringLiteral("reports/operations/tests/golden/baldeacao_diaria_paginas.txt"));
}

} // namespace
} // namespace baldeacao

#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uRelBaldeacaoDiaria.h"

namespace baldeacao {
namespace {

// The screen: forward over the line-group and stops pages builds the month; with a reason given
// the print shows the reason's row the grid shows, not a former result.
TEST_F(BaldeacaoDiaria, ScreenPrintsTheRowsItShows)
{
    Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('NomeEmpresaSistema', 'VIACAO DEMO')"));
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ExibirRelBaldeacaoDiaria"))();
    auto* f = FindForm<TformRelBaldeacaoDiaria>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de baldeação diaria."));
    EXPECT_EQ(f->rdgMes->title(), QStringLiteral("  Selecione o mês desejado  "));
    f->edtAno->setValue(2025);
    f->rdgMes->setItemIndex(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->cds->RecordCount(), 6);

    f->Assistente->setActivePage(f->pagMestre);
    f->edtMotivo->setText(QStringLiteral("3"));
    f->Assistente->setActivePage(f->pagResultado);
    EXPECT_EQ(f->cds->RecordCount(), 1);
    TextJob job;
    f->MontarImpressao(job, QDateTime(QDate(2025, 4, 2), QTime(10, 30)));
    const QString texto = QString::fromLatin1(TextJobPlainText(job));
    EXPECT_TRUE(texto.contains(QStringLiteral("Motivo: 3 - PANE MECANICA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("VIACAO DEMO")));
    EXPECT_EQ(texto.count(QStringLiteral("03 - PANE MECANICA")), 2) << "once a fortnight";
    EXPECT_FALSE(texto.contains(QStringLiteral("TOTAL")));
}

} // namespace
} // namespace baldeacao
