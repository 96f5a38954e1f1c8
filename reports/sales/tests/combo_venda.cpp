// The combo sales per agent: outbound and return sales per agent with its share of the returns,
// the agency pair of the rule, an agent with returns only, a zero-value sale, the ascending order
// with the total last; a load cancelled and then run again holding each agent once; the form's
// opener making a new window on every call and refusing an unknown agency.

#include "receita_apoio.h"

#include "Exception.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "VendaCombo.h"
#include "uAbridores.h"
#include "uRelVendaCombo.h"

#include <QApplication>

namespace receita {
namespace {

using kyforms::Erro;

class Combo : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (4, '0235', 'AGENCIA PAR', 'Agência', 1), (5, '5549', 'AGENCIA IRMA', 'Agência', 2)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (10, 'Fisica', 'AGENTE ANA', 'ANA'),"
            " (11, 'Fisica', 'AGENTE BIA', 'BIA'), (12, 'Fisica', 'AGENTE CAIO', 'CAIO')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (10, 'F10', '000010'),"
            " (11, 'F11', '000011'), (12, 'F12', '000012')",
        });
    }
    // A sale at the agency, boarding at Embarque, bound to Destino, by the agent.
    static void Venda(const char* agencia, const char* embarque, const char* destino, const char* agente, double tarifa,
                      double desconto = 0)
    {
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 10), .Tarifa = tarifa, .Agencia = agencia, .Des = destino});
        KyExecSQL(C(),
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodEmb = :E, Operador = :O WHERE Id = LAST_INSERT_ID()"),
                  {{"E", QString::fromLatin1(embarque)}, {"O", QString::fromLatin1(agente)}});
        if (desconto > 0)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                     " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete,"
                                     " 'Autorizado', :V FROM RoDaz.MVDQA50 WHERE Id = LAST_INSERT_ID()"),
                      {{"V", desconto}});
    }
    static TParametrosVendaCombo Marco(const char* agencia)
    {
        return {.Agencia_Codigo = QString::fromLatin1(agencia),
                .Agente_Codigo = QString(),
                .DataInicial = Dia(2025, 3, 1),
                .DataFinal = Dia(2025, 3, 31)};
    }
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << QStringLiteral("%1 %2 %3/%4 %5/%6 %7")
                     .arg(d.FieldByName("Agente_Codigo").AsString(), d.FieldByName("Agente_Nome").AsString(),
                          d.FieldByName("Valor").DisplayText(), d.FieldByName("Qtd").AsString(),
                          d.FieldByName("ValorVolta").DisplayText(), d.FieldByName("QtdVolta").AsString(),
                          d.FieldByName("Percentual").DisplayText());
        return r;
    }
};

TEST_F(Combo, SharesOfTheReturnsAscendingWithTheTotalLast)
{
    Venda("0001", "0001", "0003", "000010", 100, 10);
    Venda("0001", "0001", "0003", "000010", 50);
    Venda("0001", "0001", "0003", "000011", 30);
    // Returns: bound to the agency, issued there.
    Venda("0001", "0003", "0001", "000010", 60);
    Venda("0001", "0003", "0001", "000011", 20);
    // Caio has returns and no outbound sale: not listed, not in the returns' total.
    Venda("0001", "0003", "0001", "000012", 70);
    // A free outbound ticket is no sale; one boarding elsewhere is not outbound.
    Venda("0001", "0001", "0003", "000012", 0);
    Venda("0001", "0002", "0003", "000012", 45);
    TKyClientDataSet d;
    ProcessarVendaCombo(d, C(), Marco("0001"));
    EXPECT_EQ(Linhas_(d),
              (QStringList{"000011 AGENTE BIA 30,00/1 20,00/1 25,00%", "000010 AGENTE ANA 140,00/2 60,00/1 75,00%",
                           "- TOTAL 170,00/3 80,00/2 100,00%"}));

    // One agent only.
    TParametrosVendaCombo p = Marco("0001");
    p.Agente_Codigo = QStringLiteral("000011");
    ProcessarVendaCombo(d, C(), p);
    EXPECT_EQ(Linhas_(d),
              (QStringList{"000011 AGENTE BIA 30,00/1 20,00/1 100,00%", "- TOTAL 30,00/1 20,00/1 100,00%"}));
}

TEST_F(Combo, TheAgencyPairSharesItsReturns)
{
    Venda("0235", "0235", "0003", "000010", 100);
    Venda("5549", "5549", "0003", "000010", 100);
    // Issued at 0235: bound to 5549 or to 0235 both are returns of 0235, none of 5549.
    Venda("0235", "0003", "5549", "000010", 40);
    Venda("0235", "0003", "0235", "000010", 10);
    TKyClientDataSet d;
    ProcessarVendaCombo(d, C(), Marco("0235"));
    EXPECT_EQ(Linhas_(d),
              (QStringList{"000010 AGENTE ANA 100,00/1 50,00/2 100,00%", "- TOTAL 100,00/1 50,00/2 100,00%"}));
    ProcessarVendaCombo(d, C(), Marco("5549"));
    EXPECT_EQ(Linhas_(d), (QStringList{"000010 AGENTE ANA 100,00/1 0,00/0 0,00%", "- TOTAL 100,00/1 0,00/0 0,00%"}));
}

TEST_F(Combo, ACancelledLoadLeavesNothingAndTheNextHoldsEachAgentOnce)
{
    Venda("0001", "0001", "0003", "000010", 100);
    Venda("0001", "0001", "0003", "000011", 50);
    TKyClientDataSet d;
    int passos = 0;
    EXPECT_THROW(ProcessarVendaCombo(d, C(), Marco("0001"),
                                     [&] {
                                         if (++passos == 2)
                                             throw EAbort();
                                     }),
                 EAbort);
    EXPECT_TRUE(d.IsEmpty());
    ProcessarVendaCombo(d, C(), Marco("0001"));
    EXPECT_EQ(d.RecordCount(), 3);
    // Nothing sold: the total row alone, no share divided by a zero total.
    ProcessarVendaCombo(d, C(), Marco("0002"));
    EXPECT_EQ(Linhas_(d), (QStringList{"- TOTAL 0,00/0 0,00/0 0,00%"}));
}

TEST_F(Combo, TheOpenerMakesANewWindowAndTheFormRefusesAnUnknownAgency)
{
    RegistrarRelVendaCombo();
    Abridor(QStringLiteral("ExibirRelVendaCombo"))();
    Abridor(QStringLiteral("ExibirRelVendaCombo"))();
    QList<TFRelVendaCombo*> abertos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TFRelVendaCombo*>(w))
            abertos << c;
    ASSERT_EQ(abertos.size(), 2);
    TFRelVendaCombo* f = abertos.first();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de vendas combo por agente"));
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today());
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0077"));
    EXPECT_EQ(f->Assistente->activePage()->objectName(), QStringLiteral("pagMestre"));

    Venda("0001", "0001", "0003", "000010", 100);
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("1"));
    f->edtDataInicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 3, 31));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pageDados);
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 2);
    f->Assistente->selectPriorPage();
    EXPECT_TRUE(f->cdsPassagem->IsEmpty());
}

} // namespace
} // namespace receita
