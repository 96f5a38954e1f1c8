// The planned against realised fare statement: the stored real fare, the fare computed again and
// the ticket's own, the discounts, the national rule by "CodigoPaisBrasil", the line and grand
// totals summed exactly.

#include "recalculo_apoio.h"

#include "DemoPasDiferencaTarifa.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uAbridores.h"
#include "uDemoPasDiferencaTarifaPorLinha.h"

namespace recalculo {
namespace {

using kyforms::Erro;

class Diferenca : public Recalculo {
protected:
    static void SetUpTestSuite()
    {
        Recalculo::SetUpTestSuite();
        // A stop abroad, in a state of another country.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9902, 'PARAGUAI', 'PY')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9902, 'AS', 'ASSUNCAO', 9902)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9902, 'ASSUNCAO', 9902)",
            "INSERT INTO Seccionamento (Codigo, Nome, Tipo, Localidade_Id) VALUES ('9909', 'ASSUNCAO', 'Secção', 9902)",
        });
    }
    static void Real(int passagem, const char* valor)
    {
        KyExecSQL(C(), QStringLiteral("INSERT INTO RoDaz.MVDQA50TarifaReal (MVDQA50_Id, TarifaReal) VALUES (:P, :V)"),
                  {{"P", passagem}, {"V", QString::fromLatin1(valor)}});
    }
    static TParametrosDiferencaTarifa Dia_(TDateTime d)
    {
        TParametrosDiferencaTarifa p;
        p.DataVendaInicial = p.DataVendaFinal = d;
        // The demo sells on these days too: the tests' tickets leave at a time of their own.
        p.ComHora = true;
        p.HoraSaida = TDateTime::fromTime(3, 17);
        p.CodigoPaisBrasil =
            kyforms::Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'CodigoPaisBrasil'"));
        return p;
    }
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << QStringList{d.FieldByName("Quebra").AsString(),          d.FieldByName("Linha_Codigo").AsString(),
                             d.FieldByName("Linha_Descricao").AsString(), d.FieldByName("Horario_Sentido").AsString(),
                             d.FieldByName("QtdPassagem").AsString(),     d.FieldByName("TarifaPrevista").AsString(),
                             d.FieldByName("TarifaRealizada").AsString(), d.FieldByName("ValorDesconto").AsString()}
                     .join(u'|');
        return r;
    }
    TKyClientDataSet horario, viagem;
};

TEST_F(Diferenca, PlannedRealisedAndDifferencePerLineAndDirection)
{
    const TDateTime dia = Dia(2026, 7, 7);
    Real(Vender({.Venda = dia, .Tarifa = 80, .Hora = "03:17"}), "100.00");
    Real(Vender({.Venda = dia, .Tarifa = 120, .Hora = "03:17", .Desconto = 10}), "100.00");
    Real(Vender({.Venda = dia, .Tarifa = 50, .Hora = "03:17"}), "10000.00");
    // No stored real fare: the fare computed again for its stretch, at least its own.
    Vender({.Venda = dia, .Tarifa = 1, .Emb = "0011", .Desemb = "0014", .Hora = "03:17"});
    const Currency calculada =
        KyScalar(C(), QStringLiteral("SELECT Func_ConsTarifa('00100', '0011', '0014', '0011', '0014', (SELECT Id FROM"
                                     " TipoVeiculo WHERE CategoriaZVD = '03'), '2026-07-07', TRUE, TRUE, FALSE, FALSE,"
                                     " FALSE, FALSE)"))
            .toCurrency();
    ASSERT_GT(calculada, Currency(1));
    // No fare for the stretch: its own.
    Vender({.Venda = dia, .Tarifa = 7, .Des = "0011", .Hora = "03:17"});
    // Left out: the way back abroad, an unknown agency, a cancelled ticket, a pass type.
    Vender({.Venda = dia, .Tarifa = 9, .Orig = "9909", .Hora = "03:17", .Sentido = "2"});
    Vender({.Agencia = "X999", .Venda = dia, .Tarifa = 9, .Hora = "03:17"});
    Vender({.Venda = dia, .Tarifa = 9, .SitBilh = "C", .Hora = "03:17"});
    Vender({.Venda = dia, .TipoBilh = "05", .Tarifa = 9, .Hora = "03:17"});
    // The way back, on the stored real fare.
    Real(Vender({.Venda = dia, .Tarifa = 30, .Orig = "0014", .Des = "0011", .Hora = "03:17", .Sentido = "2"}), "35.5");

    ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), Dia_(dia));
    const QString descricao = kyforms::Texto(QStringLiteral("SELECT Func_LinhaDescricao('00100')"));
    const Currency prevista = Currency(100) + Currency(120) + Currency(50) + calculada + Currency(7);
    const Currency diferenca = Currency(20) + Currency(10) + (calculada - Currency(1));
    const Currency realizada = prevista - diferenca;
    const auto texto = [](Currency c) { return Variant(c).toString(); };
    EXPECT_EQ(Linhas(horario), (QStringList{QStringLiteral("0|00100|%1|Ida|5|%2|%3|%4")
                                                .arg(descricao, texto(prevista), texto(realizada), texto(diferenca)),
                                            QStringLiteral("0|00100|%1|Volta|1|35,5|30|5,5").arg(descricao),
                                            QStringLiteral("1||Total da linha||6|%1|%2|%3")
                                                .arg(texto(prevista + Currency(35) + Currency::fromRaw(5000)),
                                                     texto(realizada + Currency(30)),
                                                     texto(diferenca + Currency(5) + Currency::fromRaw(5000)))}));
    EXPECT_EQ(viagem.RecordCount(), 2);
    EXPECT_EQ(horario.FieldByName("ValorDesconto").DisplayLabel(), QStringLiteral("Diferença"));
}

TEST_F(Diferenca, TwoLinesGetTheGrandTotalAndTheNationalRuleNeedsItsParameter)
{
    const TDateTime dia = Dia(2026, 7, 8);
    Real(Vender({.Venda = dia, .Tarifa = 10, .Hora = "03:17"}), "12");
    Real(Vender({.Venda = dia, .Tarifa = 20, .Linha = "00200", .Orig = "0010", .Des = "0012", .Hora = "03:17"}), "20");
    TParametrosDiferencaTarifa p = Dia_(dia);
    ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), p);
    const QStringList l = Linhas(horario);
    ASSERT_EQ(l.size(), 5);
    EXPECT_TRUE(l[4].startsWith(QStringLiteral("2||Total geral||2|32|30|2"))) << l[4].toStdString();
    // A country whose states hold no stop: nothing is national.
    p.CodigoPaisBrasil = QStringLiteral("9902");
    EXPECT_EQ(Erro([&] { ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), p); }),
              QStringLiteral("Nenhum registro encontrado."));
    // A hostile value is only a value.
    p.CodigoPaisBrasil = QStringLiteral("1' OR '1'='1");
    EXPECT_EQ(Erro([&] { ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), p); }),
              QStringLiteral("Nenhum registro encontrado."))
        << Linhas(horario).join(u';').toStdString();
    // One line, one direction, the line list.
    p = Dia_(dia);
    p.Linha_Codigo = QStringLiteral("00200");
    ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), p);
    EXPECT_EQ(horario.RecordCount(), 2);
    p.Linha_Codigo.clear();
    p.Linhas = {kyforms::Contar(QStringLiteral("SELECT Id FROM Linha WHERE Codigo = '00100'"))};
    p.Sentido = QStringLiteral("Volta");
    EXPECT_EQ(Erro([&] { ProcessarDemoPasDiferencaTarifa(horario, viagem, C(), p); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Diferenca, FormChecksTheSalePeriodAndShowsTheRows)
{
    RegistrarDemoPasDiferencaTarifaPorLinha();
    EXPECT_TRUE(bool(Abridor(QStringLiteral("ExibirDemoPasDiferencaTarifaPorLinha"))));
    const TDateTime dia = Dia(2026, 7, 9);
    Real(Vender({.Venda = dia, .Tarifa = 10, .Hora = "03:17"}), "15");
    TFDemoPasDiferencaTarifaPorLinha* f = ExibirDemoPasDiferencaTarifaPorLinha();
    EXPECT_TRUE(f->chkConsiderarApenasPassagemNacional->isChecked());
    EXPECT_FALSE(f->chkConsiderarApenasPassagemNacional->isEnabled());
    EXPECT_EQ(f->edtViagem_DataVendaInicial->Date(), TDateTime::today());
    f->edtViagem_DataVendaInicial->setDate(Dia(2025, 12, 31));
    f->edtViagem_DataVendaFinal->setDate(dia);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }),
              QStringLiteral("As datas de vendas informadas devem estar dentro do mesmo ano."));
    f->edtViagem_DataVendaInicial->setDate(dia);
    f->edtLinha_Codigo->setText(QStringLiteral("0'1"));
    EXPECT_TRUE(Erro([&] { f->Assistente->setActivePage(f->pagDemo); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Linha não cadastrada ou indisponível: ")));
    f->edtLinha_Codigo->setText(QStringLiteral("00100"));
    f->edtViagem_HoraSaida->setText(QStringLiteral("03:17"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    ASSERT_EQ(f->cdsHorario->RecordCount(), 2);
    f->cdsHorario->First();
    EXPECT_EQ(f->cdsHorario->FieldByName("TarifaPrevista").AsCurrency(), Currency(15));
    EXPECT_EQ(f->cdsHorario->FieldByName("ValorDesconto").AsCurrency(), Currency(5));
    f->cdsHorario->Last();
    EXPECT_EQ(f->cdsHorario->FieldByName("Linha_Descricao").AsString(), QStringLiteral("Total da linha"));
}

} // namespace
} // namespace recalculo
