// The demo's rows on the dialogs of one ticket, as the clerk of Curitiba walks them on tomorrow's
// 07:00 of line 00100: her agency's reservation cancelled and Joinville's refused, the elderly
// passenger's document type brought to the list, and that ticket unmarked with its reason.

#include "CancelamentoReserva.h"
#include "DadosPassageiro.h"
#include "DesmarcacaoPassagem.h"
#include "KyDmTeste.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "uDialogosPassagem.h"

namespace {

using kyforms::Erro;

// Works on the demo's own rows and inserts none, so the ticket numbers, agencies and texts
// expected below must exist in the demo as written.
class DemoDialogosTeste : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        // The dialogs are registered once, after the base has prepared the suite.
        RegistrarDialogosPassagem();
    }
    void SetUp() override
    {
        DemoComTelas::SetUp();
        // The session is filled after the base set-up, so each test starts as the same clerk at
        // agency 0011.
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0011"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000003"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("CARLA"));
    }
    // Company 00001 is common to all keys. They are given short, as a clerk types them: 900051 is
    // stored as 0000900051.
    static TChavePassagem Chave(const char* Modelo, const char* Serie, const char* Bilhete)
    {
        return TChavePassagem::De(QStringLiteral("00001"), QLatin1String(Modelo), QLatin1String(Serie),
                                  QLatin1String(Bilhete));
    }
};

// The order is that of the dialog: load the reservation, check the rights, then cancel what was
// loaded.
TEST_F(DemoDialogosTeste, ReservasDaAgenciaEDeOutra)
{
    dialogosPassagem::TCancelamentoReserva r;
    const QString web = kyforms::Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'AgenciaWEB'"));
    r.Carregar(Chave("RESERVA", "A", "900052"));
    EXPECT_EQ(Erro([&] { r.VerificarDireitos({}, QStringLiteral("0011"), web); }),
              QStringLiteral("Não é permitido cancelar reserva de outra agência."));
    // The same object is loaded again with the other reservation. The rights, agency and web
    // agency passed are unchanged, so the reservation itself makes the difference between refusal
    // and consent.
    r.Carregar(Chave("RESERVA", "A", "900051"));
    EXPECT_EQ(Erro([&] { r.VerificarDireitos({}, QStringLiteral("0011"), web); }), std::nullopt);
    r.Cancelar();
    // Read back from the table, to show that the cancellation was saved.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Bilhete = '0000900051'")),
              QStringLiteral("C"));
}

TEST_F(DemoDialogosTeste, IdosoDadosEDesmarcacaoComMotivo)
{
    dialogosPassagem::TDadosPassageiro d;
    d.Carregar(Chave("BPR", "1", "900004"), Chave("BPR", "1", "900004"));
    EXPECT_EQ(d.dsPassagem().FieldByName("OrgExp").AsString(), QStringLiteral("PASSAPORTE"));
    // Saving without any edit must go through with the document type as loaded.
    d.Salvar();

    dialogosPassagem::TDesmarcacaoPassagem e;
    // The reason is asked for through a callback, so the test can answer without a window.
    e.Motivo = [] { return std::optional<QString>(QStringLiteral("VIAGEM ADIADA")); };
    e.Desmarcar({.Chave = Chave("BPR", "1", "900004"),
                 .Digitada = Chave("BPR", "1", "900004"),
                 .NaoEmbarcada = false,
                 .Direitos = {}});
    // The seat is emptied while the travel date, tomorrow, stays. IFNULL is needed because CONCAT
    // gives NULL as soon as one part is NULL.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT(IFNULL(Viagem, '-'), '|', IFNULL(Poltrona, '-'))"
                                            " FROM RoDaz.MVDQA50 WHERE Bilhete = '0000900004'")),
              QDate::currentDate().addDays(1).toString(Qt::ISODate) + QStringLiteral("|-"));
    // Exactly one log row of this ticket must carry the reason.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63 WHERE cBilhet = '0000900004'"
                                             " AND mOp LIKE '%Motivo.......: VIAGEM ADIADA%'")),
              1);
}

} // namespace
