// Passenger lists from an RMD: the tickets behind its ranges considered or ignored (open, leaving
// from elsewhere, on an unknown line), the item filter limiting them, one list per departure (two
// categories of one departure give two), a departure whose first ticket is listed left out whole,
// a rerun adding nothing, and the command on the screen with its dialog, its "No" and the items
// marked as listed.

#include "ListaPassageirosRmd.h"
#include "uRmd.h"
#include "uRmdDlg.h"

#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "rmd_apoio.h"

namespace rmdListas {

using rmdApoio::C;
using rmdApoio::Contar;
using rmdApoio::Exec;
using rmdApoio::Lista;

// Both tests start from one RMD of agency 0001 with a state range, 100 to 105, and a federal one,
// 200, and from eight sold tickets. Loading splits the tickets into two datasets, and saving turns
// the considered ones into lists; the second test takes the same path through the screen.
class RmdListas : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"));
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (91, '0001', 'AGENCIA A'),"
                            " (92, '0002', 'AGENCIA B'), (93, '0003', 'DESTINO C')"));
        Exec(QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                            " VALUES (91, '00100', 91, 93)"));
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (1, 91, 91, '300502', '2030-05-02', 1)"));
        Exec(QStringLiteral("INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal,"
                            " ValorContabil, PercBaseICMS, AliquotaICMS) VALUES"
                            " (11, 1, 2, 'BPR', '2', '0000000100', '0000000105', 60, 100, 12),"
                            " (12, 1, 3, 'BPR', '3', '0000000200', '0000000200', 10, 100, 12)"));
        // 100 and 101 on one departure, 102 on its other category, 103 open, 104 leaving from
        // agency 0002, 105 on a line the registry lacks; 200 a federal departure of its own; 106
        // another day's sale, outside the RMD.
        struct Bilhete {
            const char* serie;
            const char* numero;
            // Null here and in hora makes an open ticket: it is stored as NULL, not as an empty
            // text.
            const char* viagem;
            const char* hora;
            const char* categoria;
            const char* linha;
            const char* origem;
            const char* venda;
        } bilhetes[] = {
            {"2", "0000000100", "2030-05-05", "08:00", "CV", "00100", "0001", "2030-05-02"},
            {"2", "0000000101", "2030-05-05", "08:00", "CV", "00100", "0001", "2030-05-02"},
            {"2", "0000000102", "2030-05-05", "08:00", "LT", "00100", "0001", "2030-05-02"},
            {"2", "0000000103", nullptr, nullptr, "CV", "00100", "0001", "2030-05-02"},
            {"2", "0000000104", "2030-05-05", "08:00", "CV", "00100", "0002", "2030-05-02"},
            {"2", "0000000105", "2030-05-05", "08:00", "CV", "99999", "0001", "2030-05-02"},
            {"3", "0000000200", "2030-05-06", "09:30", "CV", "00100", "0001", "2030-05-02"},
            {"2", "0000000106", "2030-05-05", "08:00", "CV", "00100", "0001", "2030-05-03"},
        };
        // Model and series are stored filled with blanks on the left, to 10 and 5 characters,
        // while the RMD item holds 'BPR' and '2' bare, so matching them has to allow for the
        // padding. Each ticket costs 10.13, which the totals in the dialog build on.
        for (const Bilhete& b : bilhetes)
            Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig,"
                                " CodDes, Sentido, Venda, Viagem, HorInic, Categ, Tarifa, TipLin, TipoBilh, SitBilh)"
                                " VALUES ('00001', LPAD('BPR', 10, ' '), LPAD(:S, 5, ' '), :B, '0001', :L, :O, '0003',"
                                " '1', :V, :Vi, :H, :C, 10.13, '2', '01', 'N')"),
                 {{"S", QLatin1String(b.serie)},
                  {"B", QLatin1String(b.numero)},
                  {"L", QLatin1String(b.linha)},
                  {"O", QLatin1String(b.origem)},
                  {"V", QLatin1String(b.venda)},
                  {"Vi", b.viagem ? Variant(QLatin1String(b.viagem)) : Variant::null()},
                  {"H", b.hora ? Variant(QLatin1String(b.hora)) : Variant::null()},
                  {"C", QLatin1String(b.categoria)}});
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Moves the cursor of the dataset it is given and leaves it at the end.
    // GravarListasPassageiros is called after that and still writes all four tickets, so it does
    // not depend on the current row.
    static QString Bilhetes(TKyClientDataSet& d)
    {
        QStringList b;
        for (d.First(); !d.Eof(); d.Next())
            b << d.FieldByName(QStringLiteral("Bilhete")).AsString().right(3);
        return b.join(QLatin1Char(','));
    }
    // Gives one text per list, ordered by Id, with its tickets sorted inside, so that a comparison
    // does not depend on the order in which the database returns rows. CONCAT_WS skips a NULL, so
    // a column left unset would shorten the text instead of emptying it.
    static QString Listas()
    {
        return Lista(QStringLiteral(
            "SELECT CONCAT_WS(' ', l.DataViagem, l.Horario, l.Categoria, l.Linha_Id, l.Seccionamento_Id_Origem,"
            " l.Seccionamento_Id_Destino, l.Seccionamento_Id_Agencia, l.Pessoa_Id_Empresa, (SELECT GROUP_CONCAT("
            "CONCAT_WS(':', RIGHT(i.Bilhete, 3), TRIM(i.Serie), i.Valor, i.DataVenda, i.Seccionamento_Id_Emitente,"
            " i.Seccionamento_Id_Destino) ORDER BY i.Bilhete) FROM ListaPasTmpItem i WHERE i.ListaPasTmp_Id = l.Id))"
            " FROM ListaPasTmp l ORDER BY l.Id"));
    }
};

TEST_F(RmdListas, ConsideradasIgnoradasEUmaListaPorPartida)
{
    TKyClientDataSet consideradas, ignoradas;
    CarregarPassagensLista(C(), 1, {}, consideradas, ignoradas);
    EXPECT_EQ(Bilhetes(consideradas), QStringLiteral("100,101,102,200"));
    EXPECT_EQ(Bilhetes(ignoradas), QStringLiteral("103,104,105"));
    // The item filter: the federal item alone.
    TKyClientDataSet federal, nenhuma;
    // The filter limits both datasets: the three ignored tickets belong to the state item, so
    // nothing is ignored here.
    CarregarPassagensLista(C(), 1, {QStringLiteral("Federal")}, federal, nenhuma);
    EXPECT_EQ(Bilhetes(federal), QStringLiteral("200"));
    EXPECT_TRUE(nenhuma.IsEmpty());

    const TResultadoListasPassageiros r = GravarListasPassageiros(C(), 1, consideradas);
    // Date, time and category separate the lists: 100 and 101 share one, 102 has its own for LT,
    // 200 its own for the next day.
    EXPECT_EQ(r.Listas, 3);
    EXPECT_EQ(r.Itens, 4);
    EXPECT_EQ(Listas(), QStringLiteral("2030-05-05 08:00:00 CV 91 91 93 91 91 100:2:10.1300:2030-05-02:91:93,"
                                       "101:2:10.1300:2030-05-02:91:93|"
                                       "2030-05-05 08:00:00 LT 91 91 93 91 91 102:2:10.1300:2030-05-02:91:93|"
                                       "2030-05-06 09:30:00 CV 91 91 93 91 91 200:3:10.1300:2030-05-02:91:93"));

    // A rerun adds nothing; with the first ticket of a departure listed and the second taken out
    // of its list, that departure stays out whole.
    Exec(QStringLiteral("DELETE FROM ListaPasTmpItem WHERE Bilhete = '0000000101'"));
    // The tickets go before their list, because the join finds them through the list's category.
    Exec(QStringLiteral("DELETE i FROM ListaPasTmpItem i JOIN ListaPasTmp l ON l.Id = i.ListaPasTmp_Id"
                        " WHERE l.Categoria = 'LT'"));
    Exec(QStringLiteral("DELETE FROM ListaPasTmp WHERE Categoria = 'LT'"));
    const TResultadoListasPassageiros de_novo = GravarListasPassageiros(C(), 1, consideradas);
    // The departure of 100 is skipped as 100 is still listed, and so is that of 200; the LT list
    // alone is written again, with ticket 102. Added to the two lists left, that makes the three
    // counted below.
    EXPECT_EQ(de_novo.Listas, 1);
    EXPECT_EQ(de_novo.Itens, 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ListaPasTmpItem WHERE Bilhete = '0000000101'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ListaPasTmp")), 3);
}

TEST_F(RmdListas, ComandoDaTela)
{
    TFRmd* f = ExibirRmd();
    f->Filtrar(f->dsMestre, QStringLiteral("RMD.Id = 1"));
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagItem));
    kyforms::Mensagens caixas;
    QStringList vistos;
    // Arms a handler for one dialog and has to be called before each click, since the click does
    // not return while the modal dialog is open. The handler notes the totals as count/value,
    // considered before ignored, then presses Finish.
    const auto responder = [&vistos] {
        whenModal([&vistos](QWidget* w) {
            auto* d = qobject_cast<TFConsGeracaoListaPasssageiroDlg*>(w);
            ASSERT_NE(d, nullptr);
            vistos << d->edtQuantConsideradas->Text() + QLatin1Char('/') + d->edtTotalConsideradas->Text()
                          + QLatin1Char('|') + d->edtQuantIgnoradas->Text() + QLatin1Char('/')
                          + d->edtTotalIgnoradas->Text();
            d->Assistente->button(WizardButtonKind::Finish)->click();
            kyforms::Processar();
            // Ends the dialog if Finish left it open, so that the modal call returns in either
            // case.
            closeIfOpen(*d);
        });
    };
    // "No" to the question: nothing written.
    caixas.respostas << mrNo;
    responder();
    f->mniGerarListaPassageirosClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ListaPasTmp")), 0);
    // last() needs at least one message, so an empty list stops the test here.
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Confirma a geração das listas de passageiros?"));

    caixas.respostas << mrYes;
    responder();
    f->mniGerarListaPassageirosClick();
    // 4 x 10.13 = 40.52 and 3 x 10.13 = 30.39. Both runs show the same, as the refused one wrote
    // nothing.
    EXPECT_EQ(vistos, QStringList(2, QStringLiteral("4/40,52|3/30,39")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ListaPasTmpItem")), 4);
    // Both items hold listed tickets now.
    TKyZDataSet& it = *f->dsItem;
    for (it.First(); !it.Eof(); it.Next())
        EXPECT_EQ(it.FieldByName(QStringLiteral("EmListaPas")).AsInteger(), 1);
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('|')).toStdString();
}

} // namespace rmdListas
