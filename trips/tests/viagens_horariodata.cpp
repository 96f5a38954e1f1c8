// The dated runs of one schedule: the parameter checks, the rows of the period only, and the
// period handed to the generation and the console (today when the list is empty).

#include "Formats.h"
#include "KyZDataSet.h"
#include "uHorarioData.h"

#include "viagens_apoio.h"

namespace viagens {
namespace {

using kyforms::Erro;

class HorarioDataTeste : public ViagemTeste {};

TEST_F(HorarioDataTeste, PeriodoEVerificacoes)
{
    const int h = Horario("08:00");
    Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) VALUES (:H, '2030-06-15', 'B'),"
                        " (:H, '2030-06-05', 'A'), (:H, '2030-07-30', 'FORA')"),
         {{"H", h}});
    TFHorarioData* f = ExibirHorarioData();
    EXPECT_EQ(f->edtDataInicial->AsDate().datePart(), TDateTime::fromQDate(QDate::currentDate().addDays(-10)));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtHoraSaida->setText(QStringLiteral("09:00"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Horário não cadastrado ou indisponível."));
    f->edtHoraSaida->setText(QStringLiteral("08:00"));
    f->edtDataInicial->setText(QStringLiteral("30/06/2030"));
    f->edtDataFinal->setText(QStringLiteral("01/06/2030"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Período inválido."));
    f->edtDataInicial->setText(QStringLiteral("01/06/2030"));
    f->edtDataFinal->setText(QStringLiteral("30/06/2030"));
    f->Assistente->setActivePage(f->pagData);
    ASSERT_EQ(f->Assistente->activePage(), f->pagData);
    EXPECT_EQ(f->Horario_Id, h);
    EXPECT_EQ(f->dsData->RecordCount(), 2);
    EXPECT_EQ(f->Periodo(), std::make_pair(QStringLiteral("05/06/2030"), QStringLiteral("15/06/2030")));

    // A new row gets the schedule; one outside the period is saved and leaves at the refresh.
    f->dsData->Append();
    f->dsData->FieldByName("DataSaida").setText(QStringLiteral("01/08/2030"));
    f->dsData->FieldByName("Obs").setAsString(QStringLiteral("NOVA"));
    f->dsData->Post();
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioData WHERE Horario_Id = :H AND Obs = 'NOVA'"), {{"H", h}}),
        1);
    EXPECT_EQ(f->dsData->RecordCount(), 3);
    f->dsData->Refresh();
    EXPECT_EQ(f->dsData->RecordCount(), 2);

    Exec(QStringLiteral("DELETE FROM HorarioData"));
    f->dsData->Close();
    f->dsData->Open();
    const QString hoje = DateToStr(TDateTime::today());
    EXPECT_EQ(f->Periodo(), std::make_pair(hoje, hoje));
}

} // namespace
} // namespace viagens
