// The demo's document checks and cash closing: the check screen from its menu opener over the
// last weeks at Ponta Grossa, its three worked days as they were left, a regeneration that keeps
// them and adds the other voucher days; the third-party agency's commission paid in two lines
// counted once, Curitiba's as an internet agency's, and the settlement of the partner closings.

#include "ResumoMovimento.h"
#include "uAbridores.h"
#include "uAgencia.h"
#include "uRelatorioConferenciaDocumento.h"

#include "conferencia_apoio.h"

#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

using namespace agencia;
using namespace conferencia;

namespace {

class DemoConferencia : public FechamentoTeste {
protected:
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        kyforms::Direito("actNaoRestringirSetor", true);
        RegistrarAgencia();
    }
};

TEST_F(DemoConferencia, WorkedDaysKeptAndTheOtherVoucherDaysAdded)
{
    kyforms::Mensagens mensagens(mrYes);
    const QDate hoje = QDate::currentDate();
    Abridor(QStringLiteral("ExibirRelatorioConferenciaDocumento"))();
    auto* f = FindForm<TfrmRelatorioConferenciaDocumento>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Linhas(*f->cdsTiposBilhetes, {"Codigo"}), QStringLiteral("00"));
    f->edtAgencia_Codigo->setText(QStringLiteral("0010"));
    f->edtDataInicial->setDate(TDateTime::fromQDate(hoje.addDays(-25)));
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagResumo));
    ASSERT_EQ(f->cdsResumo->RecordCount(), 1);
    const auto situacao = [&](int dias) {
        return f->cdsResumo->FieldByName(CampoSituacao(hoje.addDays(-dias).day())).AsString();
    };
    EXPECT_EQ(situacao(20), SConferido);
    EXPECT_EQ(situacao(15), SPendente);
    // The cancellation and the refunds at 0010 are gathered as new days.
    EXPECT_EQ(situacao(12), SPendente);
    EXPECT_GE(Contar(QStringLiteral("SELECT COUNT(*) FROM ConferenciaDocumento")), 4);
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(DemoConferencia, CommissionAndSettlementOfThePartnerAgencies)
{
    demonstrativo::TParametrosDemonstrativo p;
    p.Filtro.DataInicial = QDate::currentDate().addDays(-8);
    p.Filtro.DataFinal = QDate::currentDate();
    p.Filtro.Agencia = QStringLiteral("0016");
    const demonstrativo::TComissaoPeriodo terceirizada = demonstrativo::ConsultarComissao(C(), p);
    EXPECT_EQ(terceirizada.Total, Currency(25));
    EXPECT_EQ(terceirizada.Pago, Currency(25));
    EXPECT_EQ(terceirizada.Internet, Currency());
    // Two lines of 185 and 110, the closing's carried balance once.
    EXPECT_EQ(demonstrativo::ConsultarAcerto(C(), p), Currency(310));
    p.Filtro.Agencia = QStringLiteral("0011");
    p.Filtro.DataInicial = QDate::currentDate().addDays(-30);
    const demonstrativo::TComissaoPeriodo internet = demonstrativo::ConsultarComissao(C(), p);
    EXPECT_GT(internet.Total, Currency());
    EXPECT_EQ(internet.Internet, internet.Total);
}

} // namespace
