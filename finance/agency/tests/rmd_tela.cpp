// The RMD screen offscreen over a small fixture: the items of the RMD found on the items page
// with their computed columns and footer, a typed amount and base stored with their rounding,
// a duplicated range refused with the item kept in edit, inserts and single deletes refused
// silently, and the RMD deleted with every item and cancelled number of it, filtered or not.

#include "uRmd.h"

#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "rmd_apoio.h"

namespace rmdTela {

using rmdApoio::Contar;
using rmdApoio::Exec;
using rmdApoio::Texto;

class RmdTela : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (1, 91, 91, '300502', '2030-05-02', 1),"
                            " (2, 91, 92, '300503', '2030-05-03', 1)"));
        Exec(QStringLiteral(
            "INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal, ValorContabil,"
            " PercBaseICMS, AliquotaICMS) VALUES"
            " (11, 1, 1, '13', 'A', '0000000100', '0000000109', 90.01, 0, 0),"
            " (12, 1, 2, '13', 'A', '0000000110', '0000000119', 33.33, 50, 12),"
            " (13, 1, 3, '13', 'A', '0000000120', '0000000121', 10, 100, 12),"
            " (21, 2, 2, '13', 'A', '0000000200', '0000000209', 10, 100, 12)"));
        Exec(QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero) VALUES (11, '0000000101'),"
                            " (11, '0000000102'), (12, '0000000111'), (13, '0000000120'), (13, '0000000121')"));
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // The screen on RMD 1, its items page shown.
    TFRmd* Abrir()
    {
        TFRmd* f = ExibirRmd();
        EXPECT_TRUE(f->dsMestre->IsEmpty());
        f->Filtrar(f->dsMestre, QStringLiteral("RMD.Id = 1"));
        EXPECT_TRUE(f->Assistente->setActivePage(f->pagItem));
        return f;
    }
    static bool Ir(TKyZDataSet& ds, int id) { return ds.Locate(QStringLiteral("Id"), id); }
};

TEST_F(RmdTela, ItensColunasETotais)
{
    TFRmd* f = Abrir();
    TKyZDataSet& it = *f->dsItem;
    ASSERT_EQ(it.RecordCount(), 3);
    ASSERT_TRUE(Ir(it, 11));
    EXPECT_EQ(it.FieldByName(QStringLiteral("QtdCancel")).AsInteger(), 2);
    EXPECT_EQ(it.FieldByName(QStringLiteral("QtdNormal")).AsInteger(), 8);
    EXPECT_EQ(it.FieldByName(QStringLiteral("TarifaMedia")).AsCurrency().toFixed(2), QStringLiteral("11.25"));
    ASSERT_TRUE(Ir(it, 12));
    EXPECT_EQ(it.FieldByName(QStringLiteral("ValorBaseICMS")).AsCurrency().toFixed(2), QStringLiteral("16.67"));
    EXPECT_EQ(it.FieldByName(QStringLiteral("ValorICMS")).AsCurrency().toFixed(2), QStringLiteral("2.00"));
    EXPECT_EQ(it.FieldByName(QStringLiteral("ValorIsento")).AsCurrency().toFixed(2), QStringLiteral("16.66"));
    // Every number of the range cancelled: no average.
    ASSERT_TRUE(Ir(it, 13));
    EXPECT_EQ(it.FieldByName(QStringLiteral("QtdNormal")).AsInteger(), 0);
    EXPECT_EQ(it.FieldByName(QStringLiteral("TarifaMedia")).AsCurrency().toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(f->edtTotalNormal->Text(), QStringLiteral("17"));
    EXPECT_EQ(f->edtTotalCanceladas->Text(), QStringLiteral("5"));

    // Only "Federal": the list and the totals follow it; no box: every item again.
    f->chkMunicipal->setChecked(false);
    f->chkEstadual->setChecked(false);
    f->btnFiltrarClick();
    EXPECT_EQ(it.RecordCount(), 1);
    EXPECT_EQ(f->edtTotalCanceladas->Text(), QStringLiteral("2"));
    f->chkFederal->setChecked(false);
    f->btnFiltrarClick();
    EXPECT_EQ(it.RecordCount(), 3);
    EXPECT_EQ(f->edtTotalCanceladas->Text(), QStringLiteral("5"));
}

TEST_F(RmdTela, ValorEBaseDigitados)
{
    TFRmd* f = Abrir();
    TKyZDataSet& it = *f->dsItem;
    ASSERT_TRUE(Ir(it, 12));
    it.Edit();
    it.FieldByName(QStringLiteral("ValorContabil")).setText(QStringLiteral("40,005"));
    EXPECT_EQ(it.FieldByName(QStringLiteral("ValorBaseICMS")).AsCurrency().toFixed(2), QStringLiteral("20.01"));
    // A base of 7 on 40.01 is 17.4956%: stored 17.50, its base 7.00.
    it.FieldByName(QStringLiteral("ValorBaseICMS")).setText(QStringLiteral("7"));
    EXPECT_EQ(kyforms::Erro([&] { it.FieldByName(QStringLiteral("ValorBaseICMS")).setText(QStringLiteral("41")); }),
              QStringLiteral("Valor inválido no campo 'Base cálc.'"));
    EXPECT_EQ(kyforms::Erro([&] { it.FieldByName(QStringLiteral("TipoLinha")).setText(QStringLiteral("X")); }),
              QStringLiteral("Valor inválido no campo 'Tipo linha'"));
    it.FieldByName(QStringLiteral("TipoLinha")).setText(QStringLiteral("f"));
    it.Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', TipoLinha, ValorContabil, PercBaseICMS) FROM RMDItem"
                                   " WHERE Id = 12")),
              QStringLiteral("Federal|40.0100|17.50"));

    // The range of item 21 (another RMD of the company) typed into item 12: refused, still in edit.
    it.Edit();
    it.ForceValue(QStringLiteral("NumeroFinal"), QStringLiteral("0000000205"));
    EXPECT_EQ(kyforms::Erro([&] { it.Post(); }), QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_TRUE(it.IsEditing());
    it.Cancel();
}

TEST_F(RmdTela, InclusaoRecusadaEExclusaoCompleta)
{
    TFRmd* f = Abrir();
    TKyZDataSet& it = *f->dsItem;
    // No message for a refused insert or single delete, and nothing written.
    EXPECT_EQ(kyforms::Erro([&] { it.Append(); }), QStringLiteral("(abort)"));
    EXPECT_FALSE(it.IsEditing());
    ASSERT_TRUE(Ir(it, 11));
    EXPECT_EQ(kyforms::Erro([&] { it.Delete(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(kyforms::Erro([&] { f->dsMestre->Append(); }), QStringLiteral("(abort)"));
    EXPECT_FALSE(f->dsMestre->IsEditing());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem")), 4);

    // The RMD goes with its hidden items too.
    f->chkMunicipal->setChecked(false);
    f->chkEstadual->setChecked(false);
    f->btnFiltrarClick();
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagMestre));
    f->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD WHERE Id = 1")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem WHERE RMD_Id = 1")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDCancel")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem WHERE RMD_Id = 2")), 1);
}

TEST_F(RmdTela, PassagensCanceladasDoItem)
{
    TFRmd* f = Abrir();
    ASSERT_TRUE(Ir(*f->dsItem, 11));
    QString visto;
    whenModal([&visto](QWidget* w) {
        auto* d = qobject_cast<TFRmdCancel*>(w);
        ASSERT_NE(d, nullptr);
        TKyZDataSet* c = static_cast<TKyZDataSet*>(d->grdCancel->dataSet());
        QStringList numeros;
        for (c->First(); !c->Eof(); c->Next())
            numeros << c->FieldByName(QStringLiteral("Numero")).AsString();
        visto = d->windowTitle() + QLatin1Char('|') + d->pagMestre->subtitle() + QLatin1Char('|')
                + numeros.join(QLatin1Char(','));
        d->Assistente->button(WizardButtonKind::Cancel)->click();
        kyforms::Processar();
        closeIfOpen(*d);
    });
    f->mniPassagensCanceladasClick();
    EXPECT_EQ(visto, QStringLiteral("Passagens canceladas|Passagens canceladas no intervalo do item selecionado.|"
                                    "0000000101,0000000102"));
    EXPECT_FALSE(f->dsCancel->Active());
}

} // namespace rmdTela
