// "Transferência de horário" over the demo's departures of line 00100 at 07:00: the passengers of the
// cancelled one in four days moved to the blocked one in three days through the screen, the seat
// 10 already taken there refused until the ticket is given another, the child following its
// parent's seat, the category sold kept, the pending BP-e emission dropped and the history written;
// closing on the confirmation page asks first.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyFormUtils.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uTransfHorario.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

using kyforms::Erro;

class DemoTransfHorario : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        RegistrarOperacoesPassagens();
    }
    void SetUp() override
    {
        DemoComTelas::SetUp();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0011"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ADMIN"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("Administrador"));
    }
    static TDateTime Dia(int n)
    {
        return KyScalar(DM->Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL :N DAY)"), {{"N", n}})
            .toDateTime()
            .datePart();
    }
    static void Preencher(TFTransfHorario::TGrupo& g, int dia)
    {
        g.edtLinha->setText(QStringLiteral("100"));
        g.edtLinha->setValidated(false);
        g.edtDataInicial->setAsDate(Dia(dia));
        g.edtHoraSaida->setText(QStringLiteral("07:00"));
    }
    static QString Lista(const QString& sql)
    {
        QStringList r;
        for (auto q = KyOpenQuery(DM->Connection, sql); !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r.join(u'|');
    }
};

TEST_F(DemoTransfHorario, PassageirosDaPartidaCanceladaParaABloqueada)
{
    Abridor(QStringLiteral("ExibirTransfHorario"))();
    auto* f = FindForm<TFTransfHorario>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Transferência de horário"));
    EXPECT_EQ(f->pagMestre->title(), QStringLiteral("Horários"));
    EXPECT_EQ(f->HorarioDestino.Caixa->title(), QStringLiteral(" Horário de destino "));
    EXPECT_EQ(f->HorarioOrigem.edtDataInicial->AsDate(), TDateTime::today());

    Preencher(f->HorarioOrigem, 4);
    Preencher(f->HorarioDestino, 3);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagPasOrigem);
    EXPECT_EQ(f->lblPasOrigemTotal->text(), QStringLiteral("4 passagem(s)"));
    f->navPasOrigemTodas->click();
    EXPECT_EQ(f->lblPasOrigemMarcadas->text(), QStringLiteral("4 marcada(s)"));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagPasDestino);
    EXPECT_EQ(f->lblPasDestinoTotal->text(), QStringLiteral("5 passagem(s)"));
    EXPECT_EQ(f->lblPasDestinoTransferencias->text(), QStringLiteral("4 transferência(s)"));

    // Seat 10 is JULIANA MOTA's on the destination, on the same stretch as GUSTAVO NUNES.
    kyforms::Mensagens caixas(mrYes);
    f->navPasDestinoVerificar->click();
    kyforms::Processar();
    ASSERT_EQ(caixas.erros.size(), 1);
    EXPECT_TRUE(caixas.erros[0].startsWith(QStringLiteral("Marcação duplicada da poltrona 10 no trecho\r")))
        << caixas.erros[0].toStdString();
    EXPECT_FALSE(f->navPasDestinoConfirmar->isEnabled());
    TKyClientDataSet& d = f->Transferencia().cdsPasDestino();
    // The parent and, on its own row, the child both to seat 15: the child is written once.
    for (const char* b : {"0000900021", "0000900025"}) {
        ASSERT_TRUE(d.Locate(QStringLiteral("Bilhete"), Variant(QString::fromLatin1(b))));
        d.Edit();
        d.FieldByName("NovaPoltrona").setText(QStringLiteral("15"));
        d.Post();
    }
    caixas.erros.clear();
    f->navPasDestinoVerificar->click();
    kyforms::Processar();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(u'\n').toStdString();
    ASSERT_TRUE(f->navPasDestinoConfirmar->isEnabled());

    // Closing before the confirmation asks; No keeps the form.
    caixas.respostas = {mrNo};
    EXPECT_FALSE(f->close());
    f->navPasDestinoConfirmar->click();
    kyforms::Processar();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(u'\n').toStdString();
    EXPECT_EQ(caixas.textos.value(caixas.textos.size() - 2), QStringLiteral("Confirma a transferência das passagens?"));
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Operação concluída com sucesso."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', RIGHT(Bilhete, 2), Poltrona, DATEDIFF(Saida, CURRENT_DATE),"
                                   " CodLin, Linha, Categ) FROM RoDaz.MVDQA50"
                                   " WHERE Bilhete BETWEEN '0000900021' AND '0000900025' ORDER BY Bilhete")),
              QStringLiteral("21/15/3/00100/00100/03|22/11/3/00100/00100/03|23/12/3/00100/00100/03"
                             "|24/10/3/00100/03|25/15/3/00100/00100/03"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT COUNT(*) FROM qbx.bpeagenteemissaovoucher E JOIN RoDaz.MVDQA50 P"
                                   " ON P.Id = E.MVDQA50_Id WHERE P.Bilhete = '0000900021'")),
              QStringLiteral("0"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT RIGHT(cBilhet, 2) FROM RoDaz.MZVDA63 WHERE mOp LIKE"
                                   " 'Operação.....: Transferência (Tramela ZoriDiruvi)%'"
                                   " AND cBilhet BETWEEN '0000900021' AND '0000900025' ORDER BY cBilhet")),
              QStringLiteral("21|22|23|25"));
    // Back on page one, the form closes without a question.
    EXPECT_TRUE(f->close());
}

} // namespace
