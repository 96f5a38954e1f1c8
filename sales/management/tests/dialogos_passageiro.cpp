// The passenger data: the refusals as a table, a document type stored short brought to the list and
// saved with a phone change (the UPDATE, the audit rows and the history text together), a save
// without change writing nothing, the next ticket number, and the dialog read-only without the right
// and on its passenger page from the seat map's opener.

#include "dialogos_apoio.h"

#include "DadosPassageiro.h"
#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uConsHorarioAlvos.h"
#include "uDialogosPassagem.h"
#include "uPassagemPassageiroDlg.h"

namespace dialogosTeste {
namespace {

using kyforms::Erro;

// Tests the change of passenger data, first on the engine TDadosPassageiro and then on the dialog
// TFPassagemPassageiroDlg. Carregar fills the dataset dsPassagem from a ticket key, edits are made
// on that dataset, and Salvar writes the ticket, the audit rows and the history. The ticket
// inserted before each test has the document type "passap", which loading turns into PASSAPORTE; a
// freshly loaded ticket is therefore already being edited, and several expectations rest on that.
class PassageiroTeste : public DialogosTeste {
protected:
    static void SetUpTestSuite() { RegistrarDialogosPassagem(); }
    void SetUp() override
    {
        // The base resets the database, so the ticket can only be inserted after it.
        DialogosTeste::SetUp();
        Passagem({.Id = 9911, .OrgExp = "passap"});
    }
    // The defaults lead to ticket 9911, inserted by SetUp; the refusal tests replace the parts one
    // by one.
    static TChavePassagem Chave(const char* Modelo = "BPR", const char* Serie = "1", const char* Bilhete = "123")
    {
        return TChavePassagem::De(QStringLiteral("09911"), QLatin1String(Modelo), QLatin1String(Serie),
                                  QLatin1String(Bilhete));
    }
};

TEST_F(PassageiroTeste, PassagensRecusadas)
{
    Passagem({.Id = 9912, .Bilhete = "0000000124"});
    // The three rows form a chain from an Internet sale to ticket 9912, and this link, not the
    // model or the number, is what makes it a web ticket.
    exec({QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo) VALUES (9901, 1, 'Internet')"),
          QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (9901, 9901)"),
          QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (9901, 9912)")});
    // These share series 1 and number 123 with ticket 9911 and differ only in the model, so the
    // model decides which row is found.
    for (auto [id, modelo] :
         {std::pair{9913, "    BPE001"}, std::pair{9914, "   VOUCHER"}, std::pair{9915, "    CON123"}})
        Passagem({.Id = id, .Modelo = modelo});
    const QString especial = QStringLiteral(
        "Não é possível alterar os dados do passageiro.\rPassagem do tipo BP-e, Voucher ou Contingência!");
    const struct {
        const char *modelo, *bilhete;
        QString erro;
    } casos[] = {
        {"BPR", "124",
         QStringLiteral("Não é possível alterar os dados do passageiro \rpois se trata de uma passagem web.")},
        {"bpe001", "123", especial},
        {"voucher", "123", especial},
        {"CON123", "123", especial},
        {"BPR", "999",
         QStringLiteral("Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09911\rModelo: "
                        "BPR\rSérie: 1\rBilhete: 999")},
    };
    for (const auto& c : casos) {
        dialogosPassagem::TDadosPassageiro d;
        // The second key carries the text as typed. Its fields are overwritten with the raw values
        // because the message for a ticket not found must repeat them: it expects 999, not a
        // number filled with zeros.
        TChavePassagem digitada = Chave(c.modelo, "1", c.bilhete);
        digitada.Modelo = QLatin1String(c.modelo);
        digitada.Serie = QStringLiteral("1");
        digitada.Bilhete = QLatin1String(c.bilhete);
        EXPECT_EQ(Erro([&] { d.Carregar(Chave(c.modelo, "1", c.bilhete), digitada); }), c.erro) << c.modelo;
    }
}

TEST_F(PassageiroTeste, GravaAlteracaoAuditoriaEHistoricoJuntos)
{
    dialogosPassagem::TDadosPassageiro d;
    d.Carregar(Chave(), Chave());
    // A reference to the engine's own dataset, so what is set here is what Salvar writes.
    TKyZDataSet& ds = d.dsPassagem();
    // The short document type is already changed when the page shows.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName("OrgExp").AsString(), QStringLiteral("PASSAPORTE"));
    ds.FieldByName("Fone").setText(QStringLiteral("41 99999-0000"));
    d.Salvar();
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT(Fone, '|', OrgExp) FROM RoDaz.MVDQA50 WHERE Id = 9911")),
              QStringLiteral("41 99999-0000|PASSAPORTE"));
    // One audit row for each changed column, holding its new value: the phone set by the test and
    // the type changed by loading.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Atributo, '=', Valor) FROM Historico.Historico"
                                            " WHERE Entidade = 'RoDaz.MVDQA50' AND Chave = 9911 ORDER BY Id")),
              QStringLiteral("Fone=41 99999-0000|OrgExp=PASSAPORTE"));
    // Written out in full because the user appears here by login, carlos, and not by employee
    // number as in Abertura. Only the two changed fields are listed, first with the old values and
    // then with the new.
    const QString texto = QStringLiteral(
        "Operação.....: Dados do passageiro\r\nSeccionamento: 0901 - AGÊNCIA CENTRO\r\nUsuário......: carlos - CARLOS "
        "OPERADOR\r\nData e hora..: <agora> (Servidor)\r\n\r\nDADOS ANTERIORES\r\nTelefone.....: 41 3333-0000\r\n"
        "Tipo de docum: passap\r\n\r\nNOVOS DADOS\r\nTelefone.....: 41 99999-0000\r\nTipo de docum: PASSAPORTE");
    EXPECT_EQ(Historicos(9911), QStringList{texto});

    // Saved again as it is: no history and no audit.
    d.Carregar(Chave(), Chave());
    // The stored type is now PASSAPORTE, so loading has nothing to convert and the dataset stays
    // out of edit.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    d.Salvar();
    EXPECT_EQ(Historicos(9911).size(), 1);
    // Still the two rows of the first save.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Chave = 9911")), 2);
}

TEST_F(PassageiroTeste, ProximoBilheteDentroDoIntervalo)
{
    using dialogosPassagem::TDadosPassageiro;
    // The second argument is the last number of the range: 124 is within 500, and the result keeps
    // the ten digits.
    EXPECT_EQ(TDadosPassageiro::ProximoBilhete(QStringLiteral("0000000123"), 500), QStringLiteral("0000000124"));
    // The next number, 124, would pass the end of the range at 123, so the current one comes back;
    // an end of 0 or a number that is not numeric has the same effect.
    EXPECT_EQ(TDadosPassageiro::ProximoBilhete(QStringLiteral("0000000123"), 123), QStringLiteral("0000000123"));
    EXPECT_EQ(TDadosPassageiro::ProximoBilhete(QStringLiteral("0000000123"), 0), QStringLiteral("0000000123"));
    EXPECT_EQ(TDadosPassageiro::ProximoBilhete(QStringLiteral("ABC"), 500), QStringLiteral("ABC"));
}

TEST_F(PassageiroTeste, DialogoSomenteLeituraSemODireitoEPasseRecusado)
{
    // Set before the form is created, which then has to open its fields for reading only.
    kyforms::Direito("actPermitirAlterarDadosPassageiro", false);
    // Held by the test itself, so the form is destroyed when the test body ends, before TearDown.
    std::unique_ptr<TFPassagemPassageiroDlg> f(CreateForm<TFPassagemPassageiroDlg>());
    f->edtEmpresa_Codigo->setText(QStringLiteral("9911"));
    f->edtModelo_Codigo->setText(QStringLiteral("passe"));
    f->edtSerie_Codigo->setText(QStringLiteral("s/n"));
    f->edtBilhete->setText(QStringLiteral("123"));
    // The pass is refused for lack of the right while the page of parameters is still showing,
    // whereas the ordinary ticket below opens for reading under the same right.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Usuário sem permissão para esta operação:\rSubstituir dados do títular do passe."));
    f->edtModelo_Codigo->setText(QStringLiteral("BPR"));
    f->edtSerie_Codigo->setText(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassageiro);
    EXPECT_EQ(f->edtPassageiro_Nome->Text(), QStringLiteral("ANA PASSAGEIRA"));
    EXPECT_TRUE(f->edtPassageiro_Nome->ReadOnly());
    EXPECT_TRUE(f->edtPassageiro_TipoDocto->ReadOnly());
    EXPECT_FALSE(f->Assistente->button(TKyJvWizardButtonKind::Finish)->isEnabled());
    // Going back with the type already brought to the list asks to save; No leaves the row.
    kyforms::Mensagens m(mrNo);
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja salvar as alterações?")});
    // The converted type lived only in the dataset; without a save the stored value stays as it
    // was.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT OrgExp FROM RoDaz.MVDQA50 WHERE Id = 9911")),
              QStringLiteral("passap"));
}

TEST_F(PassageiroTeste, AberturaDoMapaNaPaginaDoPassageiro)
{
    kyforms::Direito("actPermitirAlterarDadosPassageiro", true);
    QString pagina;
    // Despite its name it receives the page shown after the save; the phone itself is read from
    // the database at the end.
    QString fone;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFPassagemPassageiroDlg*>(w);
        ASSERT_NE(d, nullptr);
        pagina = d->Assistente->activePage()->objectName();
        kyforms::Mensagens m;
        // Goes straight to the dataset behind the page, so no edit control takes part in this
        // change.
        d->Dados().dsPassagem().FieldByName("Fone").setText(QStringLiteral("41 98888-0000"));
        d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
        kyforms::Processar();
        // A save keeps the modal dialog on its page; the user leaves with Cancel.
        fone = d->Assistente->activePage()->objectName();
        d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
        kyforms::Processar();
        closeIfOpen(*d);
    });
    // The result is false although the data was saved, because the dialog was left with Cancel; a
    // caller cannot learn from it whether anything changed.
    EXPECT_FALSE(TServico<TAbrirDialogoPassagem>::Obter(QStringLiteral("TFPassagemPassageiroDlg"))
                     .Abrir({.Codigo = QStringLiteral("09911"),
                             .Modelo = QStringLiteral("       BPR"),
                             .Serie = QStringLiteral("    1"),
                             .Bilhete = QStringLiteral("0000000123")}));
    EXPECT_EQ(pagina, QStringLiteral("pagPassageiro"));
    EXPECT_EQ(fone, QStringLiteral("pagPassageiro"));
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT Fone FROM RoDaz.MVDQA50 WHERE Id = 9911")),
              QStringLiteral("41 98888-0000"));
}

} // namespace
} // namespace dialogosTeste
