// The open-date ticket sales statement: the open tickets only, their fare parts, discounts and
// surcharge paid, the line type by the stops' states, the count and the grand total, a cancel
// that leaves nothing, the sector rule of the agency, and the ticket detail of a row.

#include "recalculo_apoio.h"

#include "DemoVendaPasAberta.h"
#include "KyJvWizard.h"
#include "KySessionInfo.h"
#include "KyTextoRegistros.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uDetalhePassagem.h"
#include "uDemoVendaPasAberta.h"

namespace recalculo {
namespace {

using kyforms::Erro;

class DetalheAberta : public IDetalhePassagem {
public:
    explicit DetalheAberta(QStringList& Abertas) : m_abertas(Abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& p) override
    {
        m_abertas << QStringList{p.Codigo, p.Modelo.trimmed(), p.Serie.trimmed(), p.Bilhete}.join(u'|');
    }

private:
    QStringList& m_abertas;
};

class Aberta : public Recalculo {
protected:
    // An open ticket sold in April at 9902, with its complement and, when given, a surcharge.
    static int Aberto(TBilheteTeste b, double intermediacao = 0, double acrescimo = 0, bool complemento = true)
    {
        b.Agencia = "9902";
        b.Venda = Dia(2026, 4, 7);
        const int id = Vender(b);
        if (complemento)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor,"
                                     " TaxaServicoValor) VALUES (:P, :I, 0.50)"),
                      {{"P", id}, {"I", intermediacao}});
        if (acrescimo > 0)
            KyExecSQL(C(), QStringLiteral("INSERT INTO VendaPagamentoAcrescimo (Passagem_Id, Valor) VALUES (:P, :V)"),
                      {{"P", id}, {"V", acrescimo}});
        return id;
    }
    static void Vendas()
    {
        static bool vendidas = false;
        if (vendidas)
            return;
        vendidas = true;
        Aberto(
            {.Tarifa = 10, .Orig = "0011", .Des = "0012", .Nome = "Maria aberta", .Viagem = TDateTime(), .Desconto = 2},
            1.5, 3);
        Aberto({.TipoBilh = "07", .Tarifa = 20, .Orig = "0011", .Des = "0014", .Viagem = TDateTime()});
        // Never listed: bound to a trip, cancelled, a connection, a type not sold open, no complement.
        Aberto({.Orig = "0011", .Des = "0012"});
        Aberto({.Orig = "0011", .Des = "0012", .SitBilh = "C", .Viagem = TDateTime()});
        Aberto({.Modelo = "CONEXAO", .Orig = "0011", .Des = "0012", .Viagem = TDateTime()});
        Aberto({.TipoBilh = "10", .Orig = "0011", .Des = "0012", .Viagem = TDateTime()});
        Aberto({.Orig = "0011", .Des = "0012", .Viagem = TDateTime()}, 0, 0, false);
    }
    static TParametrosVendaPasAberta Abril()
    {
        return {
            .Agencia_Codigo = QStringLiteral("9902"), .DataInicial = Dia(2026, 4, 1), .DataFinal = Dia(2026, 4, 30)};
    }
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f :
                 {"AgenciaEmitente", "TipoBilhete", "SeccDesembarque", "TipoLinha", "Tarifa", "IntermediacaoValor",
                  "TaxaServicoValor", "Descontos", "Total", "AcrescimoPago", "NomePass"})
                c << d.FieldByName(f).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
    TKyClientDataSet demo;
};

TEST_F(Aberta, OpenTicketsWithTheirPartsTotalAndLineType)
{
    Vendas();
    const QString federal = kyforms::Texto(QStringLiteral("SELECT CONCAT(Codigo, ' - ', Nome) FROM Seccionamento"
                                                          " WHERE Codigo = '0014'"));
    const QString estadual = kyforms::Texto(QStringLiteral("SELECT CONCAT(Codigo, ' - ', Nome) FROM Seccionamento"
                                                           " WHERE Codigo = '0012'"));
    EXPECT_EQ(ProcessarDemoVendaPasAberta(demo, C(), Abril()), 2);
    EXPECT_EQ(Linhas(demo),
              (QStringList{
                  "9902 - AGENCIA TESTE DOIS|01|" + estadual + "|Estadual|10,00|1,50|0,50|2,00|10,00|3,00|MARIA ABERTA",
                  "9902 - AGENCIA TESTE DOIS|07|" + federal + "|Federal|20,00|0,00|0,50|0,00|20,50|0,00|PASSAGEIRO",
                  "||TOTAL GERAL||30,00|1,50|1,00|2,00|30,50|3,00|"}));
    EXPECT_EQ(demo.FieldByName("Tarifa").DisplayLabel(), QStringLiteral("Tarifa"));
    EXPECT_EQ(demo.FieldByName("AcrescimoPago").DisplayLabel(), QStringLiteral("Acréscimo pago"));

    TParametrosVendaPasAberta p = Abril();
    p.TipoLinha = QStringLiteral("Federal");
    EXPECT_EQ(ProcessarDemoVendaPasAberta(demo, C(), p), 1);
    EXPECT_EQ(demo.RecordCount(), 2);
    EXPECT_EQ(TextoRegistrosEncontrados(1), QStringLiteral("1 registro encontrado"));
    p.TipoLinha = QStringLiteral("Estadual");
    p.UF_Sigla = kyforms::Texto(QStringLiteral("SELECT UF.Sigla FROM Seccionamento JOIN Localidade ON Localidade.Id ="
                                               " Seccionamento.Localidade_Id JOIN UF ON UF.Id = Localidade.UF_Id"
                                               " WHERE Seccionamento.Codigo = '9902'"));
    p.Empresa_Codigo = QStringLiteral("00001");
    EXPECT_EQ(ProcessarDemoVendaPasAberta(demo, C(), p), 1);

    // Hostile codes are only values.
    for (const char* hostil : {"0'1", "0\\1", "%"}) {
        p = Abril();
        p.Agencia_Codigo = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { ProcessarDemoVendaPasAberta(demo, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."));
        p = Abril();
        p.Empresa_Codigo = p.UF_Sigla = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { ProcessarDemoVendaPasAberta(demo, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."));
    }
    // A cancel after the first ticket leaves an empty list.
    int perguntas = 0;
    EXPECT_EQ(ProcessarDemoVendaPasAberta(demo, C(), Abril(), [&] { return ++perguntas < 2; }), -1);
    EXPECT_EQ(perguntas, 2);
    EXPECT_TRUE(demo.IsEmpty());
}

// The demo's open tickets at its Joinville agency, sold 45 days ago.
TEST_F(Aberta, TheDemoListsItsOpenTickets)
{
    const TDateTime dia = TDateTime::today().addDays(-45);
    EXPECT_EQ(ProcessarDemoVendaPasAberta(
                  demo, C(), {.Agencia_Codigo = QStringLiteral("5561"), .DataInicial = dia, .DataFinal = dia}),
              3);
    demo.Last();
    EXPECT_EQ(demo.FieldByName("Total").AsCurrency(), Currency::fromRaw(2764000));
    EXPECT_EQ(demo.FieldByName("AcrescimoPago").AsCurrency(), Currency::fromRaw(59000));
}

TEST_F(Aberta, FormKeepsTheSectorRuleAndOpensTheTicketDetail)
{
    Vendas();
    QStringList abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheAberta>(abertas));
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RegistrarDemoVendaPasAberta();
    Abridor(QStringLiteral("ExibirDemoVendaPasAberta"))();
    auto* f = FindForm<TFDemoVendaPasAberta>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->pagGrupoAgencia->isPageVisible());
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("Nenhum registro encontrado"));
    f->edtDataInicial->setAsDate(Dia(2026, 4, 1));
    f->edtDataFinal->setAsDate(Dia(2026, 4, 30));
    // Restricted to the user's sectors: an agency is required, and one outside them is refused.
    kyforms::Direito("actNaoRestringirSetor", false);
    f->edtAgencia_Codigo->setText(QString());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Agência' não pode ficar em branco."));
    f->edtAgencia_Codigo->setText(QStringLiteral("9902"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 9902"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // Free of the rule: no agency lists every agency; the company is optional.
    kyforms::Direito("actNaoRestringirSetor", true);
    f->edtAgencia_Codigo->setText(QString());
    f->edtEmpresa_Codigo->setText(QStringLiteral("77777"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    f->edtEmpresa_Codigo->setText(QString());
    f->edtAgencia_Codigo->setText(QStringLiteral("9902"));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("2 registros encontrados"));
    EXPECT_FALSE(f->navPassagemDetalhes->isHidden());
    f->cdsDemo->First();
    const QString bilhete = f->cdsDemo->FieldByName("Bilhete").AsString();
    f->navPassagemDetalhesClick();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("00001|BPR|1|") + bilhete});
    // The grand total opens nothing.
    f->cdsDemo->Last();
    f->navPassagemDetalhesClick();
    EXPECT_EQ(abertas.size(), 1);
    TServico<IDetalhePassagem>::Remover();
}

} // namespace
} // namespace recalculo
