/*
 * Gives a schedule test a known database and the helpers to build its case on it.
 * HorarioTeste::SetUp empties and seeds the database with fixed ids; a test then adds rows by
 * plain SQL, passing the id one helper returns to the next, and Abrir last shows the form filtered
 * to that schedule. The helpers' statements go through the test data module's connection. A dialog
 * answer has to be set up before the call that opens the dialog, because that call does not return
 * until the dialog closes.
 */
#pragma once

// What the schedule tests share: a small network (a road line 00100 with three stops of which one
// is a garage, a parcel line 00200, a vehicle type its prefixes allow and one they do not, a
// seat map of one vehicle type and one of mixed types), the logged user, schedules written straight
// into their tables, and the answers of the period and text dialogs.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uCadHorario.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace horarios {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::Texto;
using kyforms::UltimoId;

// The seed in SetUp writes these ids as literal numbers, so a change here needs the same change
// there; the first situation's test also expects the 7 in its text.
constexpr int kUsuario = 7;
constexpr int kLinha = 1;
constexpr int kLinhaEncomenda = 2;
constexpr int kVizoSimples = 1;
constexpr int kVizoMisto = 2;

// Asks for the data module at each call instead of keeping a reference, since TearDownTestSuite
// releases it and a kept one would dangle in the next suite.
inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

// Answers the next period dialog with the two dates typed ("dd/mm/yyyy") and OK.
inline void ResponderPeriodo(const QString& inicio, const QString& fim)
{
    // The dates are captured by value because the callback runs after this function has returned.
    // The first two edits found are taken as start and end, in that order.
    whenModal([inicio, fim](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        const QList<QLineEdit*> edits = d->findChildren<QLineEdit*>();
        if (edits.size() >= 2) {
            edits[0]->setText(inicio);
            edits[1]->setText(fim);
        }
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        Processar();
    });
}

// Answers the next text dialog with the text and OK.
inline void ResponderTexto(const QString& texto)
{
    whenModal([texto](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        d->findChild<QLineEdit*>()->setText(texto);
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        Processar();
    });
}

// Rights and rows are put back before each test, not after it, so a test that stops half-way
// cannot spoil the next one.
class HorarioTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        // Granted again each time because the confirmation test takes the first one away.
        for (const char* d : {"actPermiteAlterarHoraSaidaRef", "actPermitirAlterarOpcaoEnviarMonitriip"})
            kyforms::Direito(d, true);
        KyTestDb::instance().reset();
        QStringList sql;
        // ExcluirTudoOuNada creates this trigger and may stop before dropping it; left in place it
        // would make deletes from HorarioSituacao fail. The inserts below go parents first, as
        // later rows name the ids of earlier ones.
        sql << QStringLiteral("DROP TRIGGER IF EXISTS TesteFalha")
            << QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (7, 'ZZ Operador', 'ZZ')")
            << QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'ZZ PAIS', 'ZZ')")
            << QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'ZZ REGIAO')")
            << QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)")
            << QStringLiteral(
                   "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'ZA', 'ZZ ESTADO A', 1, 1),"
                   " (2, 'ZB', 'ZZ ESTADO B', 1, 1)")
            << QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'ZZ CIDADE', 1)")
            << QStringLiteral(
                   "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO', 'VIACAO')")
            << QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')")
            << QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'ZZ AGENCIA', 1)")
            << QStringLiteral(
                   "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'ORIGEM',"
                   " 'Agência', 1), (2, '0002', 'DESTINO', 'Agência', 1), (3, '0003', 'GARAGEM', 'Garagem', 1)")
            << QStringLiteral(
                   "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
                   " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 2, 'Rodoviário', 1),"
                   " (2, '00200', 1, 1, 2, 'Encomenda', 1)")
            << QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'ZZ ROTA')")
            << QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                              " (1, 1, 1, 0), (2, 1, 3, 10), (3, 1, 2, 100)")
            << QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1), (2, 2, 1)")
            << QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido,"
                              " KmPercurso, TempoPercurso) VALUES (1, 1, 'Ida', 0, 0), (1, 2, 'Ida', 10, 10),"
                              " (1, 3, 'Ida', 100, 90), (2, 1, 'Ida', 0, 0), (2, 3, 'Ida', 100, 90)")
            << QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                              " (1, 'CV', 'CONVENCIONAL'), (2, 'LT', 'LEITO')")
            << QStringLiteral(
                   "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1)")
            << QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id) VALUES (1, 1), (2, 1)")
            << QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (1, 'SIMPLES', 0),"
                              " (2, 'MISTO', 1)")
            << QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (1, 1), (1, 2), (2, 1)")
            << QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('MelhorIdadeCategoriaPermitida', 'LT')");
        // Both lines allow only vehicle type 1, category 'CV', while the senior sale is allowed
        // for 'LT' alone; type 2 has no VeiculoPoderConcedente row. The refusal tests rest on
        // these gaps, so filling one in the seed makes them fail.
        KyTestDb::instance().exec(sql);
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A schedule written straight into its table; its id.
    static int Horario(const char* hora = "08:00", bool confirmado = false, int linha = kLinha)
    {
        // Skips the form, so none of its checks run and no HorarioSituacao row is made; a test
        // that needs one inserts it. Both hours get the same value from one bind.
        Exec(QStringLiteral("INSERT INTO Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id,"
                            " VizoPoltrona_Id, Seccionamento_Id_Referencia, Confirmado)"
                            " VALUES (:Linha, 'Ida', :Hora, :Hora, 1, 1, 1, :Confirmado)"),
             {{"Linha", linha}, {"Hora", QString::fromLatin1(hora)}, {"Confirmado", confirmado ? 1 : 0}});
        return UltimoId();
    }
    // A stop of the schedule at the route point; its id.
    static int Parada(int horario, int complemento)
    {
        // In the seed, route point 1 is the origin, 2 the garage and 3 the destination.
        Exec(QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) VALUES (:H, :C)"),
             {{"H", horario}, {"C", complemento}});
        return UltimoId();
    }
    // A period given by SQL date expressions (NULL: open) linked through the table's owner column;
    // its link row's id.
    static int Periodo(const char* tabela, const char* coluna, int dono, const QString& inicio, const QString& fim,
                       bool cancelado = false)
    {
        // The dates are pasted in as SQL text, so a literal one brings its own quotes, as in
        // "'2030-01-01'", while CURRENT_DATE and NULL go bare.
        Exec(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial, DataFinal) VALUES (%1, 'X', %2)")
                 .arg(inicio, fim));
        // Kept now, because the optional cancel insert below would change the last id.
        const int vigencia = UltimoId();
        if (cancelado)
            Exec(QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES"
                                " (:V, CURRENT_DATE, CURRENT_TIME)"),
                 {{"V", vigencia}});
        Exec(QStringLiteral("INSERT INTO %1 (%2, Vigencia_Id) VALUES (:D, :V)")
                 .arg(QLatin1String(tabela), QLatin1String(coluna)),
             {{"D", dono}, {"V", vigencia}});
        return UltimoId();
    }
    // A weekly frequency of the schedule (flags Sunday to Saturday as "0101010"); its Frequencia id.
    static int Frequencia(int horario, const char* dias, const char* feriado = "Ignorar")
    {
        SqlBinds b = {{"F", QString::fromLatin1(feriado)}};
        static const char* const nomes[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6"};
        // The string needs seven characters; "0111110" gives 0 for Sunday and Saturday and 1 for
        // Monday to Friday.
        for (int i = 0; i < 7; ++i)
            b.push_back({nomes[i], dias[i] == '1' ? 1 : 0});
        Exec(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                            " VALUES (:D0, :D1, :D2, :D3, :D4, :D5, :D6, :F)"),
             b);
        // Returned instead of the link row's id because the frequency's periods hang on Frequencia
        // itself.
        const int f = UltimoId();
        Exec(QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (:H, :F)"),
             {{"H", horario}, {"F", f}});
        return f;
    }

    static TFCadHorario* Abrir(int horario)
    {
        TFCadHorario* form = ExibirCadHorario();
        form->Filtrar(form->dsMestre, QStringLiteral("Horario.Id = ") + QString::number(horario));
        // Not fatal: a miss marks the test failed but the form is still returned.
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
};

} // namespace horarios
