// The RMD screen's dialogs driven from its commands offscreen: "Filtro fácil" listing everything
// when empty, its values checked and remembered, a code that is no code refused; "Gerar RMD..."
// with its checks in order and the generation filtering the list to the period; "Vários RMDs..."
// refusing a missing line type, a state clearing the agency, and the preview of what it selects.

#include "uRmd.h"
#include "uRmdDlg.h"

#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBDateTimePicker.h"
#include "uConfigLocal.h"
#include "rmd_apoio.h"

#include <QTemporaryDir>

namespace rmdDialogos {

using rmdApoio::Contar;
using rmdApoio::Exec;
using rmdApoio::Lista;
using K = WizardButtonKind;

// Runs the dialogs of the RMD screen through its own menu commands, and some directly through the
// functions that show them. A command blocks while its dialog is open, so the answer is armed
// first, usually with Responder, which fills the fields and presses OK. The outcome is then read
// in three places: the list of the screen, the database, and the local settings file where
// accepted values are remembered. Each test starts from the same two RMDs and from a settings file
// in a temporary folder of its own, so nothing remembered passes from one test to another.
class RmdDialogos : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        // The database is emptied before the rows with fixed ids are inserted, since the same ids
        // come back in each test.
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        // The dialogs remember their values in this file; pointing it at the temporary folder
        // keeps the tests away from the settings of the machine.
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        // Person 92 has a company code below but eEmpresa = 0, which makes 00002 a code that
        // exists and still is refused as a company.
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                            " (91, 'Juridica', 'VIACAO ZZ', 'ZZ', 1), (92, 'Juridica', 'CLIENTE', 'CLI', 0)"));
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001'), (92, '00002')"));
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91), (92, 'VILA B', 91)"));
        // 0003 is a section and not an agency, so the agency field must refuse it. Both agencies
        // lie in state ZZ through their localities.
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) VALUES"
                            " (91, '0001', 'AGENCIA A', 91, 'Agência'), (92, '0002', 'AGENCIA B', 92, 'Agência'),"
                            " (93, '0003', 'PONTO C', 92, 'Secção')"));
        // The numbers follow the sale date as year, month and day: 2030-05-02 gives 300502. The
        // two RMDs differ in agency, date and ticket type, so each filter can tell them apart.
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (1, 91, 91, '300502', '2030-05-02', 1),"
                            " (2, 91, 92, '300503', '2030-05-03', 2)"));
        // The single item is of line type 2, the state one, and belongs to RMD 1; RMD 2 has no
        // items.
        Exec(QStringLiteral("INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal,"
                            " ValorContabil, PercBaseICMS, AliquotaICMS) VALUES"
                            " (11, 1, 2, '13', 'A', '0000000100', '0000000101', 20, 100, 12)"));
    }
    void TearDown() override
    {
        kyforms::LiberarForms();
        // The folder is removed along with the fixture, so the settings must not keep pointing
        // into it.
        SetConfigLocalFileName(QString());
    }

    // Answers the dialog of the command: Preencher fills it, then OK; a refusal keeps it open and
    // is recorded, and Cancel closes it.
    template <typename T> void Responder(std::function<void(T&)> Preencher, bool* Aberto = nullptr)
    {
        // Preencher is copied into the handler, which runs after Responder has returned. Aberto is
        // a bare pointer, so the caller's variable must still exist when the command runs.
        whenModal([Preencher, Aberto](QWidget* w) {
            auto* d = qobject_cast<T*>(w);
            if (!d) {
                ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
                // An unexpected window is reported and closed; left open, it would hold the
                // command and hang the test.
                if (auto* q = qobject_cast<QDialog*>(w))
                    closeIfOpen(*q);
                return;
            }
            Preencher(*d);
            // Pressing the real button makes the wizard run its own checks, which a direct call to
            // accept could skip.
            d->Assistente->button(K::Finish)->click();
            kyforms::Processar();
            // Noted before Cancel is pressed: a dialog still visible at this point means that OK
            // was refused.
            if (Aberto)
                *Aberto = d->isVisible();
            if (d->isVisible())
                d->Assistente->button(K::Cancel)->click();
            kyforms::Processar();
            closeIfOpen(*d);
        });
    }

    // Walks the list in its current order and returns the ids joined by commas, leaving the cursor
    // at the end. An empty list gives an empty text.
    static QString Ids(TFRmd* f)
    {
        QStringList ids;
        for (f->dsMestre->First(); !f->dsMestre->Eof(); f->dsMestre->Next())
            ids << f->dsMestre->FieldByName(QStringLiteral("Id")).AsString();
        return ids.join(QLatin1Char(','));
    }

    // A member and not a local, so the settings file outlives the body of the test and is still
    // there in TearDown.
    QTemporaryDir pasta;
};

// Three runs on the same screen: an empty filter, a narrowing one, and a refused one that must
// leave the second in force. The collector spans all of them, so its single error at the end also
// shows that the first two raised none.
TEST_F(RmdDialogos, FiltroFacilLembradoEChecado)
{
    TFRmd* f = ExibirRmd();
    kyforms::Mensagens caixas;
    // Nothing given: every RMD.
    Responder<TFFiltroRmdDlg>([](TFFiltroRmdDlg& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtrar RMD")); });
    f->mniFiltroFacilClick();
    EXPECT_EQ(Ids(f), QStringLiteral("1,2"));

    // The agency typed short is zero-filled; the kind and the first date narrow it.
    Responder<TFFiltroRmdDlg>([](TFFiltroRmdDlg& d) {
        // No Validate is called here, so the padding to 0002 has to happen when OK is pressed.
        d.edtAgencia_Codigo->setText(QStringLiteral("2"));
        d.cbxTipoPassagem->setText(QStringLiteral("Requisitada"));
        d.edtDataInicial->setDate(TDateTime::fromDate(2030, 5, 3));
    });
    f->mniFiltroFacilClick();
    EXPECT_EQ(Ids(f), QStringLiteral("2"));
    // The padded code is what gets remembered, not the text as typed.
    EXPECT_EQ(GetConfigLocal().ReadString(QStringLiteral("FiltroRmdAgencia")), QStringLiteral("0002"));

    // The next time it shows what was confirmed; a company code carrying a quote is refused on OK
    // and the list stays as it was.
    bool aberto = false;
    Responder<TFFiltroRmdDlg>(
        [](TFFiltroRmdDlg& d) {
            EXPECT_EQ(d.edtAgencia_Codigo->Text(), QStringLiteral("0002"));
            EXPECT_EQ(d.cbxTipoPassagem->Text(), QStringLiteral("Requisitada"));
            EXPECT_EQ(d.edtDataInicial->Text(), QStringLiteral("03/05/2030"));
            // The last date was left blank in the confirmed filter and comes back blank, without a
            // default filled in.
            EXPECT_TRUE(d.edtDataFinal->Date().isZero());
            d.edtEmpresa_Codigo->setText(QStringLiteral("1' OR '1"));
        },
        &aberto);
    f->mniFiltroFacilClick();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(caixas.erros, QStringList{QStringLiteral("Valor inválido no campo 'Empresa'")});
    // Still the result of the previous filter: the refusal comes before the list is queried again.
    EXPECT_EQ(Ids(f), QStringLiteral("2"));
}

// Runs one dialog per row of the table, each row holding a single wrong value among good ones, so
// the message can be traced to that field. A refused dialog must stay open, return false and
// remember nothing.
TEST_F(RmdDialogos, GerarRmdChecagensEmOrdem)
{
    // A zero fim stands for 3 May, a good end for the period that starts on 1 May. The fifth row
    // ends on 30 April, before the start, and the last goes just over the limit with 100,01.
    struct Caso {
        const char* empresa;
        const char* agencia;
        TDateTime fim;
        const char* percentual;
        QString erro;
    } casos[] = {
        {"", "0001", TDateTime(), "100", QStringLiteral("O campo 'Empresa' não pode ficar em branco.")},
        // A person that is no company has no name here.
        {"2", "0001", TDateTime(), "100", QStringLiteral("Empresa não cadastrada ou indisponível: 00002")},
        {"1", "", TDateTime(), "100", QStringLiteral("O campo 'Agência' não pode ficar em branco.")},
        {"1", "3", TDateTime(), "100", QStringLiteral("Agência não cadastrada ou indisponível: 0003")},
        {"1", "1", TDateTime::fromDate(2030, 4, 30), "100", QStringLiteral("Período inválido.")},
        {"1", "1", TDateTime(), "100,01", QStringLiteral("Valor inválido no campo 'Base cálc. ICMS'")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro.toStdString());
        kyforms::Mensagens caixas;
        bool aberto = false;
        // Starts as true so that the false expected below can come from nowhere but the call.
        bool ok = true;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFGerarRmdDlg*>(w);
            ASSERT_NE(d, nullptr);
            // Checked for each row: the base starts at 100.00 again, whatever the row before had
            // typed.
            EXPECT_EQ(d->edtPercBaseICMS->AsCurrency().toFixed(2), QStringLiteral("100.00"));
            EXPECT_TRUE(d->chkEmAberto->isChecked());
            // Checked and locked, so the user sees the option but can't turn it off.
            EXPECT_FALSE(d->chkEmAberto->isEnabled());
            d->edtEmpresa_Codigo->setText(QString::fromUtf8(c.empresa));
            // Validate pads the code and looks up the name, as leaving the field would.
            d->edtEmpresa_Codigo->Validate();
            d->edtAgencia_Codigo->setText(QString::fromUtf8(c.agencia));
            d->edtAgencia_Codigo->Validate();
            d->edtDataInicial->setDate(TDateTime::fromDate(2030, 5, 1));
            d->edtDataFinal->setDate(c.fim.isZero() ? TDateTime::fromDate(2030, 5, 3) : c.fim);
            d->edtPercBaseICMS->setText(QString::fromUtf8(c.percentual));
            d->Assistente->button(K::Finish)->click();
            kyforms::Processar();
            aberto = d->isVisible();
            // The refusal keeps the dialog open, so the handler has to close it for GerarRmdDlg to
            // return.
            closeIfOpen(*d);
        });
        TGerarRmd o;
        ok = GerarRmdDlg(o);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(aberto);
        EXPECT_EQ(caixas.erros, QStringList{c.erro});
    }
    // The company was typed in nearly every row, yet none was stored, since values are remembered
    // when OK is accepted.
    EXPECT_TRUE(GetConfigLocal().ReadString(QStringLiteral("GerarRmdEmpresa")).isEmpty());
}

// Generates the RMDs of 1 and 2 May for agency 0001 and checks the row written, the one left
// alone, the list narrowed to the period, and a second run that changes nothing.
TEST_F(RmdDialogos, GerarRmdFiltraOPeriodo)
{
    // Two tickets of 05/01 in one run, one of them cancelled; nothing on 05/02, whose RMD of
    // agency 0001 is already there and stays so.
    for (auto [numero, sit] : {std::pair{201, "N"}, std::pair{202, "C"}})
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes,"
                            " Venda, Viagem, TipLin, TipoBilh, Tarifa, Seguro, ExcBag, SitBilh) VALUES ('00001',"
                            " '13', 'A', :B, '0001', '0001', '0003', '2030-05-01', '2030-05-05', '2', '01', 10, 0.5,"
                            " 0, :S)"),
             {{"B", QString::number(numero)}, {"S", QLatin1String(sit)}});
    TFRmd* f = ExibirRmd();
    kyforms::Mensagens caixas;
    Responder<TFGerarRmdDlg>([](TFGerarRmdDlg& d) {
        d.edtEmpresa_Codigo->setText(QStringLiteral("1"));
        d.edtEmpresa_Codigo->Validate();
        EXPECT_EQ(d.edtEmpresa_Nome->Text(), QStringLiteral("ZZ"));
        d.edtAgencia_Codigo->setText(QStringLiteral("1"));
        d.edtAgencia_Codigo->Validate();
        EXPECT_EQ(d.edtAgencia_Nome->Text(), QStringLiteral("AGENCIA A"));
        d.edtDataInicial->setDate(TDateTime::fromDate(2030, 5, 1));
        d.edtDataFinal->setDate(TDateTime::fromDate(2030, 5, 2));
        // Three decimals on purpose: the base is kept with two, so 33,335 is stored as 33.34.
        d.edtPercBaseICMS->setText(QStringLiteral("33,335"));
        d.edtPercBaseICMS->Validate();
    });
    f->mniGerarRmdClick();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('|')).toStdString();
    // The new RMD and the old one of the period, not the other agency's.
    EXPECT_EQ(f->dsMestre->RecordCount(), 2);
    // Tickets 201 and 202 form one range, but the cancelled 202 adds no value: 10 plus 0.5 of the
    // other gives 10.5000. It is counted apart as the 1 in RMDCancel. The rate of 12.00 matches
    // the one set for state ZZ.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', r.Numero, i.NumeroInicial, i.NumeroFinal, i.ValorContabil,"
                                   " i.PercBaseICMS, i.AliquotaICMS, (SELECT COUNT(*) FROM RMDCancel c"
                                   " WHERE c.RMDItem_Id = i.Id)) FROM RMD r JOIN RMDItem i ON i.RMD_Id = r.Id"
                                   " WHERE r.DataVenda = '2030-05-01'")),
              QStringLiteral("300501|0000000201|0000000202|10.5000|33.34|12.00|1"));
    // RMD 1, of 2 May, keeps its one seeded item, so generating over an existing day doesn't add
    // to it.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem WHERE RMD_Id = 1")), 1);
    TConfigLocal& c = GetConfigLocal();
    EXPECT_EQ(c.ReadString(QStringLiteral("GerarRmdEmpresa")), QStringLiteral("00001"));
    EXPECT_EQ(c.ReadString(QStringLiteral("GerarRmdAgencia")), QStringLiteral("0001"));
    EXPECT_EQ(c.ReadString(QStringLiteral("GerarRmdDataFinal")), QStringLiteral("02/05/2030"));

    // The next dialog starts from them; a rerun adds nothing and lists the same two.
    Responder<TFGerarRmdDlg>([](TFGerarRmdDlg& d) {
        EXPECT_EQ(d.edtEmpresa_Nome->Text(), QStringLiteral("ZZ"));
        EXPECT_EQ(d.edtDataInicial->Text(), QStringLiteral("01/05/2030"));
        // The base is the exception among the remembered values: it opens at 100.00 and not at the
        // 33.34 used before.
        EXPECT_EQ(d.edtPercBaseICMS->AsCurrency().toFixed(2), QStringLiteral("100.00"));
    });
    f->mniGerarRmdClick();
    EXPECT_EQ(f->dsMestre->RecordCount(), 2);
    // The two seeded RMDs plus the one generated for 1 May.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD")), 3);
}

// Goes through the dialog three times: refused for want of a line type, accepted up to the
// preview, and opened directly to read back what the accepted run remembered.
TEST_F(RmdDialogos, VariosRmdsTipoDaLinhaUFEPrevia)
{
    TFRmd* f = ExibirRmd();
    kyforms::Mensagens caixas;
    bool aberto = false;
    Responder<TFRelRmdDlg>(
        [](TFRelRmdDlg& d) {
            // No line type is chosen at the start, so the user has to pick one.
            EXPECT_EQ(d.rgpTipoLinha->ItemIndex(), -1);
            // The agency is filled first so that validating the state has something to clear; the
            // state itself is turned to capitals.
            d.edtAgencia_Codigo->setText(QStringLiteral("0001"));
            d.edtUF->setText(QStringLiteral("zz"));
            d.edtUF->Validate();
            EXPECT_EQ(d.edtUF->Text(), QStringLiteral("ZZ"));
            EXPECT_TRUE(d.edtAgencia_Codigo->Text().isEmpty());
        },
        &aberto);
    f->mniVariosRmdClick();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(caixas.erros, QStringList{QStringLiteral("O campo 'Tipo da linha' não pode ficar em branco.")});

    // The state items of the company's RMDs of state ZZ, in the preview.
    QString previa;
    // The preview opens while the dialog's OK is being handled, so its handler is armed from
    // inside the filling step, after the dialog has taken its own and just before the button is
    // pressed.
    Responder<TFRelRmdDlg>([&previa](TFRelRmdDlg& d) {
        d.edtEmpresa_Codigo->setText(QStringLiteral("1"));
        d.edtUF->setText(QStringLiteral("ZZ"));
        // Index 1 is the state line, the type of RMD 1's item; the settings read below confirm the
        // choice.
        d.rgpTipoLinha->setItemIndex(1);
        whenModal([&previa](QWidget* w) {
            previa = w->windowTitle();
            // The preview is closed with a result of 0 once its title is taken, which lets the
            // command return.
            if (auto* q = qobject_cast<QDialog*>(w))
                q->done(0);
        });
    });
    f->mniVariosRmdClick();
    EXPECT_EQ(previa, QStringLiteral("RMD - Resumo do Movimento Diário"));
    // The one error is that of the first run; the accepted run added none.
    EXPECT_TRUE(caixas.erros.size() == 1) << caixas.erros.join(QLatin1Char('|')).toStdString();
    TConfigLocal& c = GetConfigLocal();
    // The choice is remembered as one flag per line type and not as the index of the group.
    EXPECT_TRUE(c.ReadBool(QStringLiteral("RelRmdEstadual")));
    EXPECT_FALSE(c.ReadBool(QStringLiteral("RelRmdMunicipal")));
    EXPECT_EQ(c.ReadString(QStringLiteral("RelRmdEmpresa")), QStringLiteral("00001"));

    // Read back: the line type chosen, the state kept.
    TRelRmd o;
    Responder<TFRelRmdDlg>([](TFRelRmdDlg& d) {
        EXPECT_EQ(d.rgpTipoLinha->ItemIndex(), 1);
        EXPECT_EQ(d.edtUF->Text(), QStringLiteral("ZZ"));
    });
    // Called without the screen, so the options the dialog fills in can be looked at; OK is
    // accepted on the remembered values alone.
    ASSERT_TRUE(RelRmdDlg(o));
    EXPECT_EQ(o.Id, 0);
    EXPECT_TRUE(o.Estadual && !o.Municipal && !o.Consolidado);
    EXPECT_EQ(o.UF, QStringLiteral("ZZ"));
}

} // namespace rmdDialogos
