// The document check's screens offscreen: the parameters page's refusals (a blank agency without
// the right, a reversed period, a period over 31 days answered No), the ticket types read from
// their parameter, the month grid with its days, the per-item screen marking the day with the key
// c and handing the check's situation back, and "Movimento Financeiro" arriving on the day's cash
// closing.

#include "Exception.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uDemoMovimentoFinanceiro.h"
#include "uRelatorioConferenciaDocumento.h"
#include "uRelatorioConferenciaDocumentoItem.h"

#include "conferencia_apoio.h"

using namespace agencia;
using namespace conferencia;

namespace {

class TelaConferencia : public ConferenciaTeste {
protected:
    void SetUp() override
    {
        ConferenciaTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao) VALUES"
                            " ('TiposDeBilhetesConferenciaDocumento', ' 1, 02 ', 'Tipos de bilhete')"));
    }
    static TfrmRelatorioConferenciaDocumento* Form()
    {
        auto* f = new TfrmRelatorioConferenciaDocumento(nullptr, TDateTime::fromQDate(QDate(2026, 3, 31)));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->show();
        kyforms::Processar();
        f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
        return f;
    }
    // The grid's current cell on the day's column.
    static void Dia(TKyDBGrid* g, int dia)
    {
        for (int i = 0; i < g->ColumnCount(); ++i)
            if (g->Columns()[std::size_t(i)]->FieldName() == CampoDia(dia))
                g->setSelectedIndex(i);
    }
};

TEST_F(TelaConferencia, ParametersRefusedKeepThePage)
{
    kyforms::Mensagens mensagens(mrNo);
    TfrmRelatorioConferenciaDocumento* f = Form();
    EXPECT_EQ(Linhas(*f->cdsTiposBilhetes, {"Codigo", "Descricao"}), QStringLiteral("02 IDOSO|01 NORMAL"));
    EXPECT_EQ(f->TiposDeBilhetes(), (QStringList{QStringLiteral("02"), QStringLiteral("01")}));

    kyforms::Direito("actNaoRestringirSetor", false);
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Agência' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    kyforms::Direito("actNaoRestringirSetor", true);
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 2, 28)));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    // 31 days between the dates pass; 32 ask, and No stays.
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 4, 1)));
    EXPECT_TRUE(f->Assistente->selectNextPage());
    EXPECT_TRUE(mensagens.textos.isEmpty());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 4, 2)));
    EXPECT_THROW(f->Assistente->selectNextPage(), EAbort);
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].endsWith(QStringLiteral("\nDeseja continuar?")));
    // An unknown ticket type typed in the list.
    EXPECT_EQ(kyforms::Erro([&] {
                  f->cdsTiposBilhetes->Append();
                  f->cdsTiposBilhetes->FieldByName("Codigo").setText(QStringLiteral("9"));
              }),
              QStringLiteral("Tipo de bilhete não cadastrado ou inválido 09"));
}

TEST_F(TelaConferencia, TheMonthGridItsDayMarkedWithTheKeyCAndItsCashClosing)
{
    kyforms::Mensagens mensagens;
    kyforms::Direito("actNaoRestringirSetor", true);
    TfrmRelatorioConferenciaDocumento* f = Form();
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagResumo));
    ASSERT_EQ(f->cdsResumo->RecordCount(), 1);
    EXPECT_EQ(f->cdsResumo->FieldByName(CampoSituacao(10)).AsString(), SPendente);

    // A column that is no day, a day without movement.
    f->grdResumo->setSelectedIndex(0);
    EXPECT_EQ(kyforms::Erro([&] { f->AbrirDetalhes(); }),
              QStringLiteral("Selecione uma data na conferência de documentos."));
    Dia(f->grdResumo, 11);
    EXPECT_EQ(kyforms::Erro([&] { f->MovimentoFinanceiro(); }), QStringLiteral("Data selecionada sem movimentação."));

    // The 10th's items: each marked "Conferido" with the key c in its situation's cell.
    Dia(f->grdResumo, 10);
    QString subtitulo;
    whenModal([&](QWidget* w) {
        auto* i = qobject_cast<TfrmRelatorioConferenciaDocumentoItem*>(w);
        ASSERT_NE(i, nullptr);
        subtitulo = i->pagMestre->subtitle();
        for (int c = 0; c < i->grdItens->ColumnCount(); ++c)
            if (i->grdItens->Columns()[std::size_t(c)]->FieldName() == QLatin1String("Situacao"))
                i->grdItens->setSelectedIndex(c);
        EXPECT_EQ(i->cdsItens->RecordCount(), 6);
        for (i->cdsItens->First(); !i->cdsItens->Eof(); i->cdsItens->Next())
            sendKey(i->grdItens, Qt::Key_C, QStringLiteral("c"));
        i->Close();
    });
    f->AbrirDetalhes();
    EXPECT_EQ(subtitulo, QStringLiteral("Relatório detalhado do dia 10 da conferência dos documentos."));
    EXPECT_EQ(f->cdsResumo->FieldByName(CampoSituacao(10)).AsString(), SConferido);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM ConferenciaDocumento")), SConferido);

    // Closing without a change hands back nothing.
    whenModal([](QWidget* w) { qobject_cast<TFBase*>(w)->Close(); });
    int status = 0;
    EXPECT_FALSE(
        ExibirConferenciaDocumentoItem(kEmpresa, kCentro, TDateTime::fromQDate(QDate(2026, 3, 10)), {}, status));
    EXPECT_EQ(status, 0);

    // "Movimento Financeiro" on the 10th: the statement on that day's cash closing.
    QString chegou;
    whenModal([&chegou](QWidget* w) {
        auto* d = qobject_cast<TFDemoMovimentoFinanceiro*>(w);
        ASSERT_NE(d, nullptr);
        chegou = d->Assistente->activePage()->objectName() + QLatin1Char('|')
                 + d->edtDataInicial->Date().toQDate().toString(Qt::ISODate) + QLatin1Char('|')
                 + d->edtAgencia_Codigo->Text();
        d->close();
    });
    f->MovimentoFinanceiro();
    EXPECT_EQ(chegou, QStringLiteral("pagFechamentoCaixa|2026-03-10|0002"));
}

} // namespace
