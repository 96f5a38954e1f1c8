// The RMD generation over a small ticket record: runs split by a gap, a series change and a line
// type change, a cancelled number inside a run, a state ticket inside one locality counted
// municipal, open tickets, a duplicated number stopping it with nothing written, a rerun adding
// nothing, and two workstations generating one day.

#include "GeracaoRmd.h"

#include "rmd_apoio.h"

#include <thread>

namespace rmdTestes {

using rmdApoio::C;
using rmdApoio::Contar;
using rmdApoio::Exec;
using rmdApoio::Lista;
using rmdApoio::Texto;

class Rmd : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        // Company 00001; agency 0001 and section 0002 in one town of a state with a 12.4% rate,
        // section 0003 in another town.
        Exec(QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (91, 'Juridica', 'VIACAO ZZ', 'ZZ')"));
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"));
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12.4),"
                            " (92, 'ZY', 'ZY', 1, NULL)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91), (92, 'VILA B', 91),"
                            " (93, 'VILA C', 92)"));
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                            " (91, '0001', 'AGENCIA A', 91), (92, '0002', 'PONTO A', 91), (93, '0003', 'PONTO B', 92),"
                            " (94, '0004', 'AGENCIA C', 93)"));
    }
    // A ticket of company 00001 sold at the agency (line type, model, series, number, sale day,
    // situation, kind, ends, trip day).
    static void Passagem(const char* TipLin, const char* Serie, int Bilhete, const char* Venda = "2030-05-02",
                         const char* Sit = "N", const char* TipoBilh = "01", const char* Orig = "0001",
                         const char* Des = "0003", const char* Viagem = "2030-05-09", const char* Agencia = "0001")
    {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes,"
                            " Venda, Viagem, TipLin, TipoBilh, Tarifa, Seguro, ExcBag, SitBilh) VALUES ('00001',"
                            " ' 13 ', :S, :B, :A, :O, :D, :V, :Vi, :T, :K, 10.25, 0.50, 1, :Sit)"),
             {{"S", QLatin1String(Serie)},
              {"B", QStringLiteral(" %1").arg(Bilhete)},
              {"A", QLatin1String(Agencia)},
              {"O", QLatin1String(Orig)},
              {"D", QLatin1String(Des)},
              {"V", QLatin1String(Venda)},
              {"Vi", Viagem ? Variant(QLatin1String(Viagem)) : Variant::null()},
              {"T", QLatin1String(TipLin)},
              {"K", QLatin1String(TipoBilh)},
              {"Sit", QLatin1String(Sit)}});
    }
    static TGerarRmd Opcoes(const char* Inicio = "2030-05-01", const char* Fim = "2030-05-03")
    {
        TGerarRmd o;
        o.Empresa = QStringLiteral("00001");
        o.Agencia = QStringLiteral("0001");
        o.DataInicial = QDate::fromString(QLatin1String(Inicio), Qt::ISODate);
        o.DataFinal = QDate::fromString(QLatin1String(Fim), Qt::ISODate);
        o.PercBaseICMS = Currency::fromDouble(60);
        return o;
    }
    static QString Itens()
    {
        return Lista(QStringLiteral(
            "SELECT CONCAT_WS(' ', r.Numero, r.TipoPassagem, i.TipoLinha, i.Modelo, i.Serie, i.NumeroInicial,"
            " i.NumeroFinal, i.ValorContabil, i.PercBaseICMS, i.AliquotaICMS,"
            " (SELECT GROUP_CONCAT(c.Numero ORDER BY c.Numero) FROM RMDCancel c WHERE c.RMDItem_Id = i.Id))"
            " FROM RMDItem i JOIN RMD r ON r.Id = i.RMD_Id ORDER BY r.DataVenda, r.TipoPassagem, i.Id"));
    }
};

TEST_F(Rmd, FaixasCanceladasEMunicipais)
{
    // State 101, 102 (cancelled), 103, then a gap; 105; series B breaks the run; a federal ticket
    // with the next number too. 0001 to 0002 is inside one town: municipal.
    for (int n : {101, 103, 105})
        Passagem("2", "A", n);
    Passagem("2", "A", 102, "2030-05-02", "C");
    Passagem("2", "B", 106);
    Passagem("3", "A", 106);
    Passagem("2", "A", 107, "2030-05-02", "N", "01", "0001", "0002");
    // Requisitioned on the next day, and an open ticket.
    Passagem("1", "A", 200, "2030-05-03", "N", "02");
    Passagem("1", "A", 201, "2030-05-03", "N", "01", "0001", "0003", nullptr);
    // Another agency's and another kind's tickets are not read.
    Passagem("1", "A", 300, "2030-05-03", "N", "01", "0001", "0003", "2030-05-09", "0004");
    Passagem("1", "A", 301, "2030-05-03", "N", "05");

    const TResultadoGeracaoRmd r = GerarRmd(C(), Opcoes());
    EXPECT_EQ(r.RmdsCriados, 3);
    EXPECT_EQ(Itens(),
              QStringLiteral("300502 Normal Municipal 13 A 0000000107 0000000107 11.7500 0.00 0.00|"
                             "300502 Normal Estadual 13 A 0000000101 0000000103 23.5000 60.00 12.00 0000000102|"
                             "300502 Normal Estadual 13 A 0000000105 0000000105 11.7500 60.00 12.00|"
                             "300502 Normal Estadual 13 B 0000000106 0000000106 11.7500 60.00 12.00|"
                             "300502 Normal Federal 13 A 0000000106 0000000106 11.7500 60.00 12.00|"
                             "300503 Normal Municipal 13 A 0000000201 0000000201 11.7500 0.00 0.00|"
                             "300503 Requisitada Municipal 13 A 0000000200 0000000200 11.7500 0.00 0.00"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(' ', Pessoa_Id_Empresa, Seccionamento_Id_Agencia, DataVenda,"
                                   " COALESCE(Modelo, '-')) FROM RMD ORDER BY Id")),
              QStringLiteral("91 91 2030-05-02 -|91 91 2030-05-03 -|91 91 2030-05-03 -"));

    // Again: nothing more.
    const QString antes = Itens();
    EXPECT_EQ(GerarRmd(C(), Opcoes()).RmdsCriados, 0);
    EXPECT_EQ(Itens(), antes);

    // Without open tickets the next day's open one is left out; the days already generated stay.
    Exec(QStringLiteral("DELETE FROM RMDItem WHERE RMD_Id IN (SELECT Id FROM RMD WHERE DataVenda = '2030-05-03')"));
    Exec(QStringLiteral("DELETE FROM RMD WHERE DataVenda = '2030-05-03'"));
    TGerarRmd o = Opcoes();
    o.EmAberto = false;
    EXPECT_EQ(GerarRmd(C(), o).RmdsCriados, 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem i JOIN RMD r ON r.Id = i.RMD_Id"
                                    " WHERE r.DataVenda = '2030-05-03'")),
              1);
}

TEST_F(Rmd, RodadaToda_CanceladaEEstadoSemAliquota)
{
    // Every ticket of the run cancelled: value 0, each number cancelled. An agency of a state
    // without a rate: 0, and unknown ends of a state ticket count as one (empty) town.
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 93 WHERE Id = 91"));
    Passagem("2", "A", 7, "2030-05-02", "C");
    Passagem("2", "A", 8, "2030-05-02", "C");
    Passagem("2", "A", 9, "2030-05-02", "N", "01", "9998", "9999");
    GerarRmd(C(), Opcoes());
    EXPECT_EQ(Itens(), QStringLiteral("300502 Normal Municipal 13 A 0000000009 0000000009 11.7500 0.00 0.00|"
                                      "300502 Normal Estadual 13 A 0000000007 0000000008 0.0000 60.00 0.00 "
                                      "0000000007,0000000008"));
}

TEST_F(Rmd, PassagemDuplicadaNadaGrava)
{
    Passagem("2", "A", 5, "2030-05-01");
    Passagem("2", "A", 6, "2030-05-01");
    // Number 6 again two days later, written "0006" without the blanks of the model.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda, Viagem, TipLin,"
                        " TipoBilh, SitBilh) VALUES ('00001', '13', 'A', '0006', '0001', '2030-05-03', '2030-05-09',"
                        " '2', '01', 'N')"));
    try {
        GerarRmd(C(), Opcoes());
        FAIL() << "no duplicate";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Passagem duplicada no banco de dados.\nEmpresa: 00001\nModelo: 13\n"
                                              "Série: A\nNúmero: 6"));
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD")), 0);
}

TEST_F(Rmd, NumeroComSinalOuLetras)
{
    // "+5" is read as 5, "5A" is not a number: 0.
    for (const char* bilhete : {"+5", "5A"})
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda, Viagem,"
                            " TipLin, TipoBilh, SitBilh, Tarifa) VALUES ('00001', '13', 'A', :B, '0001', '2030-05-02',"
                            " '2030-05-09', '1', '01', 'N', 2)"),
             {{"B", QLatin1String(bilhete)}});
    GerarRmd(C(), Opcoes());
    EXPECT_EQ(Itens(), QStringLiteral("300502 Normal Municipal 13 A 0000000000 0000000000 2.0000 0.00 0.00|"
                                      "300502 Normal Municipal 13 A 0000000005 0000000005 2.0000 0.00 0.00"));
}

TEST_F(Rmd, CancelarNadaGravaEEmpresaDesconhecida)
{
    Passagem("2", "A", 5);
    int perguntas = 0;
    EXPECT_THROW(GerarRmd(C(), Opcoes(), [&] { return ++perguntas < 2; }), EAbort);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD")), 0);

    TGerarRmd o = Opcoes();
    o.Empresa = QStringLiteral("00009");
    try {
        GerarRmd(C(), o);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Empresa não cadastrada ou indisponível: 00009"));
    }
}

TEST_F(Rmd, DuasEstacoesGeramUmDia)
{
    for (int n = 1; n <= 40; ++n)
        Passagem(n % 3 ? "2" : "3", "A", n, n <= 20 ? "2030-05-01" : "2030-05-02");
    for (int rodada = 0; rodada < 4; ++rodada) {
        Exec(QStringLiteral("DELETE FROM RMDCancel"));
        Exec(QStringLiteral("DELETE FROM RMDItem"));
        Exec(QStringLiteral("DELETE FROM RMD"));
        std::unique_ptr<SqlConnection> a = KyTestDb::instance().connect();
        std::unique_ptr<SqlConnection> b = KyTestDb::instance().connect();
        std::atomic<int> criados{0}, erros{0};
        const auto gerar = [&](SqlConnection& c) {
            try {
                criados += GerarRmd(c, Opcoes()).RmdsCriados;
            } catch (const Exception&) {
                ++erros;
            }
        };
        std::thread ta([&] { gerar(*a); });
        std::thread tb([&] { gerar(*b); });
        ta.join();
        tb.join();
        EXPECT_EQ(erros.load(), 0);
        EXPECT_EQ(criados.load(), 2);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD")), 2);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem")), 27);
    }
}

TEST_F(Rmd, FiltroDaGeracaoEscapado)
{
    TGerarRmd o = Opcoes();
    o.Agencia = QStringLiteral("0'1");
    EXPECT_EQ(FiltroGeracaoRmd(C(), o),
              QStringLiteral("Empresa.Codigo = '00001' AND Agencia.Codigo = '0\\'1' AND RMD.DataVenda BETWEEN"
                             " '2030-05-01' AND '2030-05-03'"));
}

// The demo's tickets of Ponta Grossa: a generation over the last week leaves the RMD of five days
// ago as the demo wrote it and adds the normal and requisitioned RMDs of four days ago.
TEST(RmdDemo, GeracaoSobreAsPassagensDaDemo)
{
    KyTestDb::instance().loadDemo();
    const QString antes = Lista(QStringLiteral("SELECT CONCAT_WS(' ', i.NumeroInicial, i.NumeroFinal, i.ValorContabil)"
                                               " FROM RMDItem i ORDER BY i.Id"));
    TGerarRmd o;
    o.Empresa = QStringLiteral("00001");
    o.Agencia = QStringLiteral("0010");
    o.DataInicial = QDate::currentDate().addDays(-7);
    o.DataFinal = QDate::currentDate().addDays(-3);
    EXPECT_EQ(GerarRmd(C(), o).RmdsCriados, 2);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(' ', r.TipoPassagem, i.TipoLinha, i.NumeroInicial, i.NumeroFinal,"
                                   " i.ValorContabil) FROM RMDItem i JOIN RMD r ON r.Id = i.RMD_Id"
                                   " WHERE r.DataVenda = CURRENT_DATE - INTERVAL 4 DAY ORDER BY i.Id")),
              QStringLiteral("Normal Estadual 0000700101 0000700102 93.0000|"
                             "Requisitada Estadual 0000700103 0000700103 46.5000"));
    EXPECT_TRUE(Lista(QStringLiteral("SELECT CONCAT_WS(' ', i.NumeroInicial, i.NumeroFinal, i.ValorContabil)"
                                     " FROM RMDItem i ORDER BY i.Id"))
                    .startsWith(antes));
    KyTestDb::instance().reset();
}

} // namespace rmdTestes
