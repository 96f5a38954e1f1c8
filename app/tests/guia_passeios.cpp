// The walk-throughs of the user's guide, one test per page of docs/, through the real windows as
// the demo's administrator clicks them: the screen opened from its main-menu path, its buttons
// pressed by the captions they show, and the demo rows the page names found in its lists. The
// captions the pages quote are the ones asserted here (guia_paginas.cpp checks that they are).

#include "guia_apoio.h"

#include <QLabel>

namespace {

using namespace kyguia;

class Guia : public GuiaDemo {};

// docs/sales.md: the courtesy authorisations.
TEST_F(Guia, VendasAsCortesiasAutorizadasDaDemo)
{
    QWidget* w = Abrir(QStringLiteral("Agência › Autorização para cortesia"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Autorização de cortesia"));
    const QStringList lista = Localizar(w, QStringLiteral("MARIA DA SILVA"));
    EXPECT_TRUE(lista.contains(QStringLiteral("MARIA DA SILVA"))) << lista.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("ANA PAULA SOUZA"))) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/pricing.md: the dynamic pricing rules of the demonstration provider.
TEST_F(Guia, PrecificacaoAsRegrasDeTarifaDinamica)
{
    QWidget* w = Abrir(QStringLiteral("Precificação › Tarifa dinâmica - Provedor de demonstração"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarifa dinâmica - Provedor de demonstração"));
    const QStringList lista = Localizar(w, QStringLiteral("TARIFA DINÂMICA CURITIBA JOINVILLE"));
    EXPECT_TRUE(lista.contains(QStringLiteral("TARIFA DINÂMICA CURITIBA JOINVILLE")))
        << lista.join(QLatin1Char('|')).toStdString();
}

// docs/fiscal.md: the direct-emission rules of the BP-e.
TEST_F(Guia, FiscalAsRegrasDeEmissaoDireta)
{
    QWidget* w = Abrir(QStringLiteral("Catálogo › Escrita Fiscal › Configurações para emissão direta do BPe"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA"));
    EXPECT_TRUE(lista.contains(QStringLiteral("EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA")))
        << lista.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(lista.size(), 2);
}

// docs/finance.md: the requisitioned-ticket contract of the tourism client.
TEST_F(Guia, FaturamentoOContratoDePassagemRequisitada)
{
    QWidget* w = Abrir(QStringLiteral("Faturamento › Contratos › Passagem requisitada"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("TURISMO SERRA DO MAR LTDA."));
    EXPECT_TRUE(lista.contains(QStringLiteral("TURISMO SERRA DO MAR LTDA.")))
        << lista.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("2026001"))) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/agency-finance.md: the seasonal periods the commission rules take their values by.
TEST_F(Guia, FinanceiroDaAgenciaOsPeriodosSazonais)
{
    QWidget* w = Abrir(QStringLiteral("Catálogo › Comercial › Período sazonal"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("CARNAVAL"));
    for (const QString& periodo : {QStringLiteral("CARNAVAL"), QStringLiteral("FÉRIAS DE JULHO")})
        EXPECT_TRUE(lista.contains(periodo)) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/stock.md: the shipments of vouchers from the head office.
TEST_F(Guia, EstoqueAsRemessasDeEstoque)
{
    QWidget* w = Abrir(QStringLiteral("Agência › Movimentação de impressos › Remessas de estoque › Emissão"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("DEMO-PEND"));
    for (const QString& lote : {QStringLiteral("DEMO-PEND"), QStringLiteral("DEMO-TRANS"), QStringLiteral("DEMO-REC"),
                                QStringLiteral("DEMO-EST")})
        EXPECT_TRUE(lista.contains(lote)) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/loyalty.md: the loyalty rules.
TEST_F(Guia, FidelidadeAsRegrasDoPrograma)
{
    QWidget* w = Abrir(QStringLiteral("Precificação › Programa de fidelidade"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("PONTOS EM DOBRO LINHA 00100"));
    for (const QString& regra :
         {QStringLiteral("PONTOS EM DOBRO LINHA 00100"), QStringLiteral("UPGRADE POLTRONAS DA FRENTE")})
        EXPECT_TRUE(lista.contains(regra)) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/outside-files.md: the TotalBus sections' mapping.
TEST_F(Guia, ArquivosExternosOMapeamentoDoTotalBus)
{
    QWidget* w = Abrir(QStringLiteral("Ferramentas › Integrar informações externas com o Tramela › TotalBus › Tabela "
                                      "De-Para TotalBus x Tramela ( Seccionamentos )"));
    ASSERT_NE(w, nullptr);
    const QStringList lista = Localizar(w, QStringLiteral("0011 - RODOVIÁRIA DE CURITIBA"));
    for (const QString& secao :
         {QStringLiteral("0010 - RODOVIÁRIA DE PONTA GROSSA"), QStringLiteral("0011 - RODOVIÁRIA DE CURITIBA"),
          QStringLiteral("0017 - RODOVIÁRIA DE FLORIANÓPOLIS")})
        EXPECT_TRUE(lista.contains(secao)) << lista.join(QLatin1Char('|')).toStdString();
}

// docs/statements.md: today's courtesies in their report.
TEST_F(Guia, RelatoriosAsCortesiasDeHoje)
{
    QWidget* w = Abrir(QStringLiteral("Relatórios › Outros › Relatórios › Relatório de cortesia autorizada"));
    ASSERT_NE(w, nullptr);
    QAbstractButton* avancar = Botao(w, QStringLiteral("Avançar >"));
    ASSERT_NE(avancar, nullptr);
    Mensagens msgs;
    avancar->click();
    Processar();
    EXPECT_TRUE(msgs.erros.isEmpty()) << msgs.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TextosDasGrades(w).contains(QStringLiteral("ANA PAULA SOUZA")))
        << TextosDasGrades(w).join(QLatin1Char('|')).toStdString();
    auto* total = w->findChild<QLabel*>(QStringLiteral("lblTotal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("Total em cortesias R$189,90"));
    EXPECT_NE(Botao(w, QStringLiteral("Detalhes")), nullptr);
}

} // namespace
