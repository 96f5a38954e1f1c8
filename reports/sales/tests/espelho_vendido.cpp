// The sold versus transported statement: each of the nine totals on a fixture of one ticket per
// class and a trip two schedules match, the difference row, the cleared boxes; the snapshot refused
// without the right, written whole with it, rolled back whole when an item fails, and compared by
// a later run item by item.

#include "receita_apoio.h"

#include "KyJvWizard.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "VendidoTransportado.h"
#include "uAbridores.h"
#include "uDemoVendidoTransportado.h"

#include <QApplication>

namespace receita {
namespace {

using kyforms::Erro;

class Espelho : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        // Schedules 1 and 2 both leave at 08:00 (their fixture's times differ only by record):
        // a departure of the 10th matches two trips.
        KyTestDb::instance().exec(QStringList{
            "UPDATE Horario SET HoraSaida = '08:00' WHERE Id = 2",
            "INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida) VALUES (1, '2025-03-10', '08:00'),"
            " (2, '2025-03-10', '08:00'), (1, '2025-03-11', '08:00'), (1, '2025-03-12', '08:00')",
        });
    }
    static void Bilhete(TDateTime venda, std::optional<TDateTime> viagem, double tarifa, const char* sit = "N")
    {
        Vender({.Linha = "00100",
                .Venda = venda,
                .Tarifa = tarifa,
                .SitBilh = sit,
                .Saida = viagem ? *viagem : venda,
                .Marcada = viagem.has_value()});
    }
    static void Bilhetes()
    {
        Bilhete(Dia(2025, 3, 5), Dia(2025, 3, 10), 100);     // sold and travelling in March
        Bilhete(Dia(2025, 3, 5), std::nullopt, 20);          // open
        Bilhete(Dia(2025, 3, 6), Dia(2025, 4, 2), 30);       // travelling later
        Bilhete(Dia(2025, 3, 7), Dia(2025, 2, 20), 40);      // travelled before
        Bilhete(Dia(2025, 2, 15), Dia(2025, 3, 11), 50);     // sold before
        Bilhete(Dia(2025, 4, 1), Dia(2025, 3, 12), 60);      // sold after
        Bilhete(Dia(2025, 2, 1), Dia(2025, 3, 13), 70);      // no trip: not transported
        Bilhete(Dia(2025, 3, 8), Dia(2025, 3, 10), 80, "C"); // cancelled
    }
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("Totais").AsString() + u'=' + d.FieldByName("Valor").DisplayText();
        return r;
    }
    static std::array<bool, QtdItensVendidoTransportado> Todos(bool v)
    {
        std::array<bool, QtdItensVendidoTransportado> a;
        a.fill(v);
        return a;
    }
    static int Contar(const char* tabela)
    {
        return KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    }
};

TEST_F(Espelho, NineTotalsEachTicketOnceAndTheDifference)
{
    Bilhetes();
    TKyClientDataSet d;
    QStringList passos;
    CarregarVendidoTransportado(d, C(), Todos(true), Dia(2025, 3, 1), Dia(2025, 3, 31),
                                [&](const QString& c) { passos << c; });
    EXPECT_EQ(Linhas(d), (QStringList{"Vendido=190,00", "Vendido e transportado=100,00", "Vendido em aberto=20,00",
                                      "Vendido com viagem posterior=30,00", "Vendido com viagem anterior=40,00", "=",
                                      "Transportado=210,00", "Transportado e vendido=100,00",
                                      "Transportado com venda posterior=60,00", "Transportado com venda anterior=50,00",
                                      "=", "Diferença [Transportado com venda posterior]=60,00"}));
    ASSERT_EQ(passos.size(), 9);
    EXPECT_EQ(passos.first(), QStringLiteral("Exibir total vendido"));

    // Cleared: the separators alone; without "Vendido e transportado" no difference either.
    CarregarVendidoTransportado(d, C(), Todos(false), Dia(2025, 3, 1), Dia(2025, 3, 31));
    EXPECT_EQ(Linhas(d), (QStringList{"=", "="}));
    auto marcados = Todos(true);
    marcados[1] = false;
    const TTotaisVendidoTransportado t =
        CarregarVendidoTransportado(d, C(), marcados, Dia(2025, 3, 1), Dia(2025, 3, 31));
    EXPECT_EQ(d.RecordCount(), 10);
    EXPECT_EQ(t.Valores[1], Currency());
}

TEST_F(Espelho, ASnapshotIsWholeOrNothingAndLaterRunsCompareWithIt)
{
    Bilhetes();
    TKyClientDataSet d, espelho, itens;
    TTotaisVendidoTransportado t = CarregarVendidoTransportado(d, C(), Todos(true), Dia(2025, 3, 1), Dia(2025, 3, 31));
    const TEspelhoNovo novo = {.Descricao = QStringLiteral("Demonstrativo de passagens vendidas e transportadas"),
                               .Periodo = QStringLiteral("01/03/2025 à 31/03/2025"),
                               .DataHora = TDateTime::fromDateTime(2025, 4, 1, 9, 30),
                               .Usuario_Id = 0};
    // An item the server refuses takes the snapshot with it.
    KyTestDb::instance().exec({QStringLiteral(
        "CREATE TRIGGER EspelhoItemRecusado BEFORE INSERT ON EspelhoItem FOR EACH ROW BEGIN IF NEW.Campo ="
        " 'Transportado' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END")});
    EXPECT_ANY_THROW(GravarEspelho(C(), novo, d));
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER EspelhoItemRecusado")});
    EXPECT_EQ(Contar("Espelho"), 0);
    EXPECT_EQ(Contar("EspelhoItem"), 0);

    const int id = GravarEspelho(C(), novo, d);
    EXPECT_EQ(Contar("Espelho"), 1);
    // Every labelled row, the difference among them; no separator.
    EXPECT_EQ(Contar("EspelhoItem"), 10);

    // A ticket sold later in the period: the next run shows it against the snapshot, the saved
    // difference row left out.
    Bilhete(Dia(2025, 3, 20), std::nullopt, 10);
    t = CarregarVendidoTransportado(d, C(), Todos(true), Dia(2025, 3, 1), Dia(2025, 3, 31));
    CarregarEspelhos(espelho, itens, C(), t);
    ASSERT_EQ(espelho.RecordCount(), 1);
    EXPECT_EQ(espelho.FieldByName("Espelho_Id").AsInteger(), id);
    EXPECT_EQ(espelho.FieldByName("Relatorio_Periodo").AsString(), QStringLiteral("01/03/2025 à 31/03/2025"));
    QStringList r;
    for (itens.First(); !itens.Eof(); itens.Next())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(itens.FieldByName("Campo").AsString(), itens.FieldByName("ValorEspelho").DisplayText(),
                      itens.FieldByName("ValorConsulta").DisplayText(), itens.FieldByName("Diferenca").DisplayText(),
                      itens.FieldByName("PercDiferenca").DisplayText());
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[0], QStringLiteral("Vendido 190,00 200,00 10,00 5,26%"));
    EXPECT_EQ(r[2], QStringLiteral("Vendido em aberto 20,00 30,00 10,00 50,00%"));
    EXPECT_EQ(r[5], QStringLiteral("Transportado 210,00 210,00 0,00 0,00%"));

    // A snapshot saved with "Vendido" only is compared on it alone; a saved 0 has no percentage.
    auto so = Todos(false);
    so[0] = true;
    CarregarVendidoTransportado(d, C(), so, Dia(2025, 5, 1), Dia(2025, 5, 31));
    GravarEspelho(C(), novo, d);
    CarregarEspelhos(espelho, itens, C(), t);
    EXPECT_EQ(espelho.RecordCount(), 2);
    EXPECT_EQ(itens.RecordCount(), 10);
    itens.Last();
    EXPECT_EQ(itens.FieldByName("ValorEspelho").AsCurrency(), Currency());
    EXPECT_TRUE(itens.FieldByName("PercDiferenca").IsNull());
}

TEST_F(Espelho, TheFormSavesOnlyWithTheRight)
{
    Bilhetes();
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RegistrarDemoVendidoTransportado();
    Abridor(QStringLiteral("ExibirDemoVendidoTransportado"))();
    Abridor(QStringLiteral("ExibirDemoVendidoTransportado"))();
    QList<TFDemoVendidoTransportado*> abertos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFDemoVendidoTransportado*>(w))
            abertos << f;
    ASSERT_EQ(abertos.size(), 2);
    TFDemoVendidoTransportado* f = abertos.first();
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today());
    f->edtDataInicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 3, 31));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 12);
    EXPECT_EQ(f->pgcDemo->tabText(0), QStringLiteral("Resultado [01/03/2025 até 31/03/2025 ]"));

    kyforms::Direito("actPermitirGravarEspelhoRelatorio", false);
    EXPECT_EQ(Erro([&] { f->btnGravarEspelhoClick(); }),
              QStringLiteral("Usuário sem permissão para gravar o espelho do relatório."));
    EXPECT_EQ(Contar("Espelho"), 0);
    kyforms::Direito("actPermitirGravarEspelhoRelatorio", true);
    {
        kyforms::Mensagens m;
        ASSERT_EQ(Erro([&] { f->btnGravarEspelhoClick(); }), std::nullopt);
        EXPECT_EQ(m.textos, (QStringList{"Espelho gerado com sucesso!"}));
    }
    EXPECT_EQ(
        KyScalar(C(), QStringLiteral("SELECT CONCAT(Relatorio_Periodo, '|', Usuario_Id) FROM Espelho")).toString(),
        QStringLiteral("01/03/2025 à 31/03/2025|7"));
    EXPECT_EQ(f->cdsEspelho->RecordCount(), 1);
    EXPECT_EQ(f->cdsEspelhoItem->RecordCount(), 9);
    f->Assistente->selectPriorPage();
    EXPECT_TRUE(f->cdsDemo->IsEmpty());
}

} // namespace
} // namespace receita
