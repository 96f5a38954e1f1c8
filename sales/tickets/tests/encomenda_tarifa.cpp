// The parcel tariff on the private server: a stretch's kilometres from the lines parcels have
// travelled on, its fare by promotional fare or distance band over every period, a route priced
// stretch by stretch, and the tariff query screen offscreen building and pricing a route.

#include "EncomendaTarifa.h"

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uConsHorarioDlg.h"
#include "uConsTarifaEncomenda.h"

#include <gtest/gtest.h>

namespace encomendaTarifaTeste {

using kyforms::Erro;
using kyforms::Mensagens;
using kyforms::Processar;

using namespace encomendaTarifa;

// Sections A 9901, B 9902, C 9903, D 9904, E 9905. Line 9901 (a parcel leg travels on it) joins
// A-B at 60 + 40.5 km (two floor types), B-C at 49.5 and C-D at 300; line 9902 (no parcel) joins
// B-C at 999 and D-E at 80; line 9903 (a parcel) joins A-B at 7 and C-B at 20. Bands: 50 at 10, 100 at 20 in
// one period, 150 at 30 in another. Promotional fares: A-B 7.50 active, then A-B 8.00 active,
// B-C 1.00 inactive.
class EncomendaTarifaTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        QStringList sql;
        sql << QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9901, '9901', 'A'), (9902, '9902', 'B'),"
            " (9903, '9903', 'C'), (9904, '9904', 'D'), (9905, '9905', 'E')")
            << QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
                              " (9901, 'L9901', 9901, 9904), (9902, 'L9902', 9902, 9905), (9903, 'L9903', 9901, 9902)")
            << QStringLiteral(
                   "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES"
                   " (9901, 9901, 'Ida', '08:00'), (9902, 9902, 'Ida', '09:00'), (9903, 9903, 'Ida', '10:00')")
            << QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida) VALUES (9901, 9901, '2030-01-01'),"
                              " (9902, 9902, '2030-01-01'), (9903, 9903, '2030-01-02')")
            << QStringLiteral(
                   "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                   " VALUES (9911, 9901, 9901, 9902), (9912, 9901, 9902, 9903), (9913, 9901, 9903, 9904),"
                   " (9921, 9902, 9902, 9903), (9922, 9902, 9904, 9905), (9931, 9903, 9901, 9902),"
                   " (9932, 9903, 9903, 9902)")
            << QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES"
                              " (9911, 1, 60), (9911, 2, 40.5), (9912, 1, 49.5), (9913, 1, 300), (9921, 1, 999),"
                              " (9922, 1, 80), (9931, 1, 7), (9932, 1, 20)")
            << QStringLiteral("INSERT INTO Encomenda (Id, Confirmada) VALUES (9901, 1), (9902, 1)")
            << QStringLiteral("INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial,"
                              " Seccionamento_Id_Final, Viagem_Id) VALUES (9901, 9901, 9904, 9901),"
                              " (9902, 9901, 9902, 9903)")
            << QStringLiteral("INSERT INTO EncomendaTarifaVigencia (Id, Descricao, DataRegistro, AcrescimoTerreno)"
                              " VALUES (9901, 'ANTIGA', '2020-01-01', '10'), (9902, 'FUTURA', '2099-01-01', '0')")
            << QStringLiteral("INSERT INTO EncomendaTarifa (EncomendaTarifaVigencia_Id, Km, Valor) VALUES"
                              " (9902, 150, 30), (9901, 100, 20), (9901, 50, 10)")
            << QStringLiteral("INSERT INTO EncomendaTarifaPromocional (Id, EncomendaTarifaVigencia_Id,"
                              " Seccionamento_Id_Inicial, Seccionamento_Id_Final, Valor, Ativo) VALUES"
                              " (9901, 9901, 9901, 9902, 7.5, 1), (9902, 9902, 9901, 9902, 8, 1),"
                              " (9903, 9901, 9902, 9903, 1, 0)");
        KyTestDb::instance().exec(sql);
    }
    static Currency Km(const char* texto) { return *Currency::parse(std::string_view(texto)); }
};

TEST_F(EncomendaTarifaTest, KmDoTrechoPelasLinhasComEncomenda)
{
    struct Caso {
        int inicial, final;
        const char* km;
        const char* porque;
    };
    const Caso casos[] = {
        {9901, 9902, "100.5", "every floor type of the lowest line with a parcel; line 9903's 7 km not added"},
        {9902, 9901, "100.5", "the other direction"},
        {9902, 9903, "49.5", "line 9902 carries no parcel, so its 999 km never count"},
        {9903, 9902, "49.5", "line 9903 joins C-B as given, but line 9901 joins them the other way and comes first"},
        {9904, 9905, "0", "only a line without parcels joins D-E"},
        {9901, 9903, "0", "no stretch joins A-C directly"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CalcularKmTrecho(DM->Connection, c.inicial, c.final), Km(c.km)) << c.porque;
}

// Whether a line carries parcels follows every leg written, moved or removed, and every trip or
// schedule moved or removed: D-E is joined by line 9902 alone, so it has kilometres only while a
// leg travels on it; the kept counts equal a recount of the legs after every step.
TEST_F(EncomendaTarifaTest, LinhaComEncomendaSegueAsPernasViagensEHorarios)
{
    struct Passo {
        const char* sql;
        const char* km;
    };
    const Passo passos[] = {
        {"UPDATE EncomendaExpedicao SET Viagem_Id = 9902 WHERE Encomenda_Id = 9902", "80"},
        {"UPDATE Viagem SET Horario_Id = 9903 WHERE Id = 9902", "0"},
        {"UPDATE Horario SET Linha_Id = 9902 WHERE Id = 9903", "80"},
        {"DELETE FROM EncomendaExpedicao WHERE Encomenda_Id = 9902", "0"},
        {"INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Viagem_Id)"
         " VALUES (9902, 9904, 9905, 9902), (9902, 9904, 9905, NULL)",
         "80"},
        {"UPDATE EncomendaExpedicao SET Viagem_Id = NULL WHERE Encomenda_Id = 9902", "0"},
        {"UPDATE EncomendaExpedicao SET Viagem_Id = 9903 WHERE Encomenda_Id = 9902", "80"},
        {"DELETE FROM Viagem WHERE Id = 9903", "0"},
        {"DELETE FROM Horario WHERE Id = 9901", "0"},
    };
    for (const Passo& p : passos) {
        KyTestDb::instance().exec({QString::fromLatin1(p.sql)});
        EXPECT_EQ(CalcularKmTrecho(DM->Connection, 9904, 9905), Km(p.km)) << p.sql;
        // Every line with legs counted as many, and no other line counted above zero.
        const Variant diferentes = KyScalar(DM->Connection, QStringLiteral(R"(
            SELECT (SELECT COUNT(*) FROM (SELECT Horario.Linha_Id, COUNT(*) AS Quantidade
                                            FROM EncomendaExpedicao
                                            JOIN Viagem ON Viagem.Id = EncomendaExpedicao.Viagem_Id
                                            JOIN Horario ON Horario.Id = Viagem.Horario_Id
                                           GROUP BY Horario.Linha_Id) AS Contada
                     WHERE NOT EXISTS (SELECT 1 FROM LinhaEncomendaExpedicao AS Kept
                                        WHERE Kept.Linha_Id = Contada.Linha_Id
                                          AND Kept.Quantidade = Contada.Quantidade))
                 + (SELECT COUNT(*) FROM LinhaEncomendaExpedicao AS Kept
                     WHERE Kept.Quantidade > 0
                       AND Kept.Quantidade <> (SELECT COUNT(*) FROM EncomendaExpedicao
                                                 JOIN Viagem ON Viagem.Id = EncomendaExpedicao.Viagem_Id
                                                 JOIN Horario ON Horario.Id = Viagem.Horario_Id
                                                WHERE Horario.Linha_Id = Kept.Linha_Id)))"));
        EXPECT_EQ(diferentes.toInt(), 0) << p.sql;
    }
}

TEST_F(EncomendaTarifaTest, TarifaPorPromocionalOuFaixaAcimaDoKm)
{
    struct Caso {
        int inicial, final;
        const char* km;
        const char* tarifa;
        const char* marca;
    };
    const Caso casos[] = {
        // The first active promotional fare by id, either way, whatever the kilometres.
        {9901, 9902, "100.5", "7.5", "SIM"},
        {9902, 9901, "0", "7.5", "SIM"},
        // An inactive one never applies, in either direction.
        {9902, 9903, "49.5", "20", "NÃO"}, // 49.5 rounds to 50 (even); the band above 50 is 100
        {9903, 9902, "48.5", "10", "NÃO"}, // 48.5 rounds to 48
        {9903, 9904, "0", "10", "NÃO"},    // no kilometres: the lowest band above 0
        {9903, 9904, "49.4", "10", "NÃO"},
        {9903, 9904, "50", "20", "NÃO"}, // a band's own limit takes the next band
        {9903, 9904, "50.4", "20", "NÃO"},
        {9903, 9904, "99.9", "30", "NÃO"},  // 100, the other period's band
        {9903, 9904, "100.5", "30", "NÃO"}, // 100 (even)
        {9903, 9904, "101.5", "30", "NÃO"}, // 102
        {9903, 9904, "149.5", "0", "NÃO"},  // 150 (even): no band above
        {9903, 9904, "150.5", "0", "NÃO"},
        {9903, 9904, "500", "0", "NÃO"},
    };
    for (const Caso& c : casos) {
        const TTarifaTrecho t = CalcularTarifaTrecho(DM->Connection, c.inicial, c.final, Km(c.km));
        EXPECT_EQ(t.Tarifa, Km(c.tarifa)) << c.inicial << "-" << c.final << " " << c.km;
        EXPECT_EQ(t.Marca(), QString::fromUtf8(c.marca)) << c.inicial << "-" << c.final << " " << c.km;
    }
}

TEST_F(EncomendaTarifaTest, KmArredondaMetadesAoPar)
{
    const std::pair<const char*, std::int64_t> casos[] = {
        {"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"2.5001", 3}, {"3.4999", 3}, {"0", 0}, {"-0.5", 0}, {"-1.5", -2},
    };
    for (const auto& [km, inteiro] : casos)
        EXPECT_EQ(KmArredondado(Km(km)), inteiro) << km;
}

// Each stretch alone (A-C is no through fare), in order, and their sum; a stretch beyond every
// band counts 0.
TEST_F(EncomendaTarifaTest, RotaSomaOsTrechos)
{
    std::vector<TTrecho> rota;
    for (const auto& [i, f] : {std::pair{9901, 9902}, {9902, 9903}, {9903, 9904}})
        rota.push_back({i, f, CalcularKmTrecho(DM->Connection, i, f)});
    const TPrecoRota preco = CalcularPrecoRota(DM->Connection, rota);
    ASSERT_EQ(preco.Trechos.size(), 3u);
    EXPECT_EQ(preco.Trechos[0].Tarifa, Km("7.5"));
    EXPECT_TRUE(preco.Trechos[0].Promocional);
    EXPECT_EQ(preco.Trechos[1].Tarifa, Currency(20));
    EXPECT_EQ(preco.Trechos[2].Tarifa, Currency(0));
    EXPECT_FALSE(preco.Trechos[2].Promocional);
    EXPECT_EQ(preco.Total, Km("27.5"));
    EXPECT_EQ(CalcularPrecoRota(DM->Connection, {}).Total, Currency(0));
}

// The query screen: each stretch picked in the schedule lookup (answered here with the codes a
// departure leaves in it), chained to the one before, priced when the route page is left.
class ConsultaTarifaTest : public EncomendaTarifaTest {
protected:
    // The lookup starts from the session's section; the one of the test's own stands in for
    // whatever an earlier test left there.
    void SetUp() override
    {
        EncomendaTarifaTest::SetUp();
        for (auto& [nome, valor] : sessao) {
            const QString antes = GetSession().GetAsString(nome);
            GetSession().SetAsString(nome, valor);
            valor = antes;
        }
    }
    void TearDown() override
    {
        kyforms::LiberarForms();
        for (const auto& [nome, valor] : sessao)
            GetSession().SetAsString(nome, valor);
        EncomendaTarifaTest::TearDown();
    }
    // The next lookup: the origin it came with recorded, then the stretch's codes and OK (or Cancel
    // without a destination).
    void Escolher(const char* origem, const char* destino, const char* nomeDestino)
    {
        whenModal([this, origem, destino, nomeDestino](QWidget* w) {
            auto* d = qobject_cast<TFConsHorarioDlg*>(w);
            if (!d) {
                ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
                if (auto* dlg = qobject_cast<QDialog*>(w))
                    closeIfOpen(*dlg);
                return;
            }
            titulo = d->windowTitle();
            origens << d->edtOrigem_Codigo->AsString() + QLatin1Char('/') + d->edtEmbarque_Nome->AsString();
            agenciaEditavel = !d->edtAgencia_Codigo->ReadOnly();
            if (!destino) {
                d->setModalResult(mrCancel);
                return;
            }
            if (origem) {
                d->edtOrigem_Codigo->setAsString(QString::fromLatin1(origem));
                d->edtOrigem_Nome->setAsString(
                    QString::fromLatin1(origem) == QLatin1String("9901") ? QStringLiteral("A") : QString());
            }
            d->edtDestino_Codigo->setAsString(QString::fromLatin1(destino));
            d->edtDestino_Nome->setAsString(QString::fromLatin1(nomeDestino));
            d->setModalResult(mrOk);
        });
    }
    static QString Tarifas(TFConsTarifaEncomenda& f)
    {
        QStringList l;
        DataSet& t = *f.cdsTarifa;
        for (t.First(); !t.Eof(); t.Next())
            l << t.FieldByName("Itinerario").AsString() + QLatin1Char(' ') + t.FieldByName("Km").DisplayText()
                     + QLatin1Char(' ') + t.FieldByName("Tarifa").DisplayText() + QLatin1Char(' ')
                     + t.FieldByName("Promocional").AsString();
        return l.join(QLatin1Char('|'));
    }

    QString titulo;
    QStringList origens;
    bool agenciaEditavel = true;
    std::pair<QString, QString> sessao[2] = {{QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9905")},
                                             {QStringLiteral("Seccionamento_Nome"), QStringLiteral("E")}};
};

TEST_F(ConsultaTarifaTest, RotaTrechoATrechoComTotal)
{
    TFConsTarifaEncomenda* f = ExibirConsTarifaEncomenda();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagTarifa); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    // F5, then "Novo" twice; each stretch starts where the one before ends; a cancelled lookup adds
    // nothing.
    Escolher("9901", "9902", "B");
    int f5 = Qt::Key_F5;
    f->FormKeyDown(f5, Qt::NoModifier);
    EXPECT_EQ(f5, 0);
    Escolher(nullptr, "9903", "C");
    f->navTrechoNovo->Click();
    Escolher(nullptr, "9904", "D");
    f->navTrechoNovo->Click();
    Escolher(nullptr, nullptr, nullptr);
    f->navTrechoNovo->Click();
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("Encomendas Express :: Consultar tarifa :: Consulta de horários"));
    EXPECT_FALSE(agenciaEditavel);
    EXPECT_EQ(origens, (QStringList{QStringLiteral("9905/E"), QStringLiteral("9902/B"), QStringLiteral("9903/C"),
                                    QStringLiteral("9904/D")}));
    ASSERT_EQ(f->cdsTrecho->RecordCount(), 3);

    f->Assistente->setActivePage(f->pagTarifa);
    EXPECT_EQ(Tarifas(*f), QStringLiteral("9901 - A X 9902 - B 100,5 7,50 SIM|9902 - B X 9903 - C 49,5 20,00 NÃO|"
                                          "9903 - C X 9904 - D 300,0 0,00 NÃO"));
    EXPECT_EQ(f->edtTarifa->AsString(), QStringLiteral("27,50"));

    // The middle stretch deleted: the rest priced again.
    f->Assistente->setActivePage(f->pagMestre);
    f->cdsTrecho->First();
    f->cdsTrecho->Next();
    f->navTrechoExcluir->Click();
    f->Assistente->setActivePage(f->pagTarifa);
    EXPECT_EQ(f->cdsTarifa->RecordCount(), 2);
    EXPECT_EQ(f->edtTarifa->AsString(), QStringLiteral("7,50"));

    // "Limpar" asks first, Yes being the default.
    f->Assistente->setActivePage(f->pagMestre);
    Mensagens m;
    m.respostas = {mrNo, mrYes};
    f->navTrechoLimpar->Click();
    EXPECT_EQ(f->cdsTrecho->RecordCount(), 2);
    f->navTrechoLimpar->Click();
    EXPECT_TRUE(f->cdsTrecho->IsEmpty());
    EXPECT_EQ(m.textos, (QStringList{QStringLiteral("Deseja limpar todas as consultas?"),
                                     QStringLiteral("Deseja limpar todas as consultas?")}));
    f->navTrechoLimpar->Click();
    EXPECT_EQ(m.textos.size(), 2) << "nothing to empty, nothing asked";
}

} // namespace encomendaTarifaTeste
