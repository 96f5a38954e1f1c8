// The import of generated RMDs into typed RMDs: two agencies' RMDs of one company and day merged
// into one typed RMD per line type numbered after the first, municipal ranges marked and taken by
// the state one, each cancelled number a range of its own, the line types chosen, the dates'
// rule, a second import appending again, and a cancel keeping nothing.

#include "Exception.h"
#include "ImportacaoRmd.h"

#include "rmd_apoio.h"

namespace rmdImportacao {

using rmdApoio::ErroDe;
using rmdApoio::Exec;
using rmdApoio::Lista;

class RmdImportacao : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"));
        Exec(
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (91, '0001', 'A'), (92, '0002', 'B')"));
        // RMDs 5 and 6 of two agencies on one day, 7 on the next day.
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (5, 91, 91, '300502', '2030-05-02', 1),"
                            " (6, 91, 92, '300502', '2030-05-02', 1), (7, 91, 91, '300503', '2030-05-03', 1)"));
        Exec(QStringLiteral("INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal)"
                            " VALUES (51, 5, 1, '13', 'A', '0000000001', '0000000005'),"
                            " (52, 5, 2, '13', 'A', '0000000010', '0000000019'),"
                            " (61, 6, 2, '13', 'B', '0000000100', '0000000101'),"
                            " (62, 6, 3, '14', 'B', '0000000200', '0000000200'),"
                            " (71, 7, 2, '13', 'A', '0000000020', '0000000029')"));
        Exec(QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero) VALUES (52, '0000000011'), (52, '0000000012'),"
                            " (52, '0000000013')"));
    }
    static TImportarRmd Opcoes()
    {
        TImportarRmd o;
        o.Empresa = QStringLiteral("1");
        o.DataInicial = QDate(2030, 5, 2);
        o.DataFinal = QDate(2030, 5, 2);
        o.Todos = true;
        return o;
    }
    static QString Digitados()
    {
        return Lista(QStringLiteral(
            "SELECT CONCAT_WS(' ', t.Numero, t.DataEmissao, t.TipoLinha, t.ValorContabil, t.Seccionamento_Id IS NULL,"
            " (SELECT GROUP_CONCAT(CONCAT_WS(':', i.Modelo, i.Serie, i.Inicial, i.Final, LEFT(i.Situacao, 1))"
            " ORDER BY i.Id SEPARATOR ',') FROM RMDTmpItem i WHERE i.RMDTmp_Id = t.Id)) FROM RMDTmp t ORDER BY t.Id"));
    }
};

TEST_F(RmdImportacao, MesclaPorEmpresaDiaETipo)
{
    const TResultadoImportacaoRmd r = ImportarRmds(rmdApoio::C(), Opcoes());
    EXPECT_EQ(r.Rmds, 2);
    EXPECT_EQ(r.RmdsDigitados, 2);
    EXPECT_EQ(Digitados(), QStringLiteral("5 2030-05-02 Estadual 0.0000 1 13*:A:1:5:N,13:A:10:19:N,13:A:11:11:C,"
                                          "13:A:12:12:C,13:A:13:13:C,13:B:100:101:N|"
                                          "6 2030-05-02 Federal 0.0000 1 14:B:200:200:N"));
    // Again: the same typed RMDs get their ranges once more.
    ImportarRmds(rmdApoio::C(), Opcoes());
    EXPECT_EQ(Lista(QStringLiteral("SELECT COUNT(*) FROM RMDTmpItem GROUP BY RMDTmp_Id ORDER BY RMDTmp_Id")),
              QStringLiteral("12|2"));
}

TEST_F(RmdImportacao, TiposDatasECancelar)
{
    // Only federal over day 3: nothing to add, no typed RMD.
    TImportarRmd o = Opcoes();
    o.Todos = false;
    o.Federal = true;
    o.DataInicial = o.DataFinal = QDate(2030, 5, 3);
    EXPECT_EQ(ImportarRmds(rmdApoio::C(), o).RmdsDigitados, 0);
    // Without a line type the RMDs are walked and nothing is written.
    o.Federal = false;
    EXPECT_EQ(ImportarRmds(rmdApoio::C(), o).Rmds, 1);
    EXPECT_EQ(Digitados(), QString());
    // Both dates empty: every day; one date alone: none.
    o = Opcoes();
    o.DataInicial = o.DataFinal = QDate();
    EXPECT_EQ(ErroDe([&] { ImportarRmds(rmdApoio::C(), o, [](int feitos, int) { return feitos < 2; }); }),
              QStringLiteral("Operation aborted"));
    EXPECT_EQ(Digitados(), QString());
    EXPECT_EQ(ImportarRmds(rmdApoio::C(), o).Rmds, 3);
    o.DataFinal = QDate(2030, 5, 3);
    EXPECT_EQ(ErroDe([&] { ImportarRmds(rmdApoio::C(), o); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace rmdImportacao
