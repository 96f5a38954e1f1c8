// The walk-throughs of the user's guide, one test per page of docs/, through the real windows as
// the demo's administrator clicks them: the screen opened from its main-menu path, its buttons
// pressed by the captions they show, and the demo rows the page names found in its lists. The
// captions the pages quote are the ones asserted here (guia_paginas.cpp checks that they are).

#include "guia_apoio.h"

#include <QLabel>

namespace {

using namespace kyguia;

class Guia : public GuiaDemo {
protected:
    // A page's walk-through of a registry: the screen opened from its menu path (with its window
    // title when one is given), "Localizar" taking the row of Escolher, and each of Linhas among
    // the list's texts. The list's texts, for what a page checks besides.
    static QStringList Passeio(const QString& Caminho, const QString& Escolher, const QStringList& Linhas,
                               const QString& Titulo = {})
    {
        QWidget* w = Abrir(Caminho);
        EXPECT_NE(w, nullptr) << Caminho.toStdString();
        if (!w)
            return {};
        if (!Titulo.isEmpty()) {
            EXPECT_EQ(w->windowTitle(), Titulo);
        }
        const QStringList lista = Localizar(w, Escolher);
        for (const QString& linha : Linhas)
            EXPECT_TRUE(lista.contains(linha))
                << linha.toStdString() << ": " << lista.join(QLatin1Char('|')).toStdString();
        return lista;
    }
};

// docs/sales.md: the courtesy authorisations.
TEST_F(Guia, VendasAsCortesiasAutorizadasDaDemo)
{
    Passeio(QStringLiteral("Agência › Autorização para cortesia"), QStringLiteral("MARIA DA SILVA"),
            {QStringLiteral("MARIA DA SILVA"), QStringLiteral("ANA PAULA SOUZA")},
            QStringLiteral("Autorização de cortesia"));
}

// docs/pricing.md: the dynamic pricing rules of the demonstration provider.
TEST_F(Guia, PrecificacaoAsRegrasDeTarifaDinamica)
{
    Passeio(QStringLiteral("Precificação › Tarifa dinâmica - Provedor de demonstração"),
            QStringLiteral("TARIFA DINÂMICA CURITIBA JOINVILLE"),
            {QStringLiteral("TARIFA DINÂMICA CURITIBA JOINVILLE")},
            QStringLiteral("Tarifa dinâmica - Provedor de demonstração"));
}

// docs/fiscal.md: the direct-emission rules of the BP-e.
TEST_F(Guia, FiscalAsRegrasDeEmissaoDireta)
{
    const QStringList lista =
        Passeio(QStringLiteral("Catálogo › Escrita Fiscal › Configurações para emissão direta do BPe"),
                QStringLiteral("EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA"),
                {QStringLiteral("EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA")});
    EXPECT_GE(lista.size(), 2);
}

// docs/finance.md: the requisitioned-ticket contract of the tourism client.
TEST_F(Guia, FaturamentoOContratoDePassagemRequisitada)
{
    Passeio(QStringLiteral("Faturamento › Contratos › Passagem requisitada"),
            QStringLiteral("TURISMO SERRA DO MAR LTDA."),
            {QStringLiteral("TURISMO SERRA DO MAR LTDA."), QStringLiteral("2026001")});
}

// docs/agency-finance.md: the seasonal periods the commission rules take their values by.
TEST_F(Guia, FinanceiroDaAgenciaOsPeriodosSazonais)
{
    Passeio(QStringLiteral("Catálogo › Comercial › Período sazonal"), QStringLiteral("CARNAVAL"),
            {QStringLiteral("CARNAVAL"), QStringLiteral("FÉRIAS DE JULHO")});
}

// docs/stock.md: the shipments of vouchers from the head office.
TEST_F(Guia, EstoqueAsRemessasDeEstoque)
{
    Passeio(QStringLiteral("Agência › Movimentação de impressos › Remessas de estoque › Emissão"),
            QStringLiteral("DEMO-PEND"),
            {QStringLiteral("DEMO-PEND"), QStringLiteral("DEMO-TRANS"), QStringLiteral("DEMO-REC"),
             QStringLiteral("DEMO-EST")});
}

// docs/loyalty.md: the loyalty rules.
TEST_F(Guia, FidelidadeAsRegrasDoPrograma)
{
    Passeio(QStringLiteral("Precificação › Programa de fidelidade"), QStringLiteral("PONTOS EM DOBRO LINHA 00100"),
            {QStringLiteral("PONTOS EM DOBRO LINHA 00100"), QStringLiteral("UPGRADE POLTRONAS DA FRENTE")});
}

// docs/outside-files.md: the TotalBus sections' mapping.
TEST_F(Guia, ArquivosExternosOMapeamentoDoTotalBus)
{
    Passeio(QStringLiteral("Ferramentas › Integrar informações externas com o Tramela › TotalBus › Tabela "
                           "De-Para TotalBus x Tramela ( Seccionamentos )"),
            QStringLiteral("0011 - RODOVIÁRIA DE CURITIBA"),
            {QStringLiteral("0010 - RODOVIÁRIA DE PONTA GROSSA"), QStringLiteral("0011 - RODOVIÁRIA DE CURITIBA"),
             QStringLiteral("0017 - RODOVIÁRIA DE FLORIANÓPOLIS")});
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
