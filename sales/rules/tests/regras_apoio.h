#pragma once

// What the rule tests share: a user whose password the re-check accepts, logged in; a small network
// (line 09731 of a state authority between four sections, two vehicle types, a schedule with a trip,
// a main confirmed connection and one not confirmed, an employee); discount rules written straight
// into their tables with their frequencies and periods; the registry opened on a rule; and the
// answers of its dialogs.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "uCadDesconto.h"
#include "Descontos.h"
#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "uConfSenhaDlg.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace regrasApoio {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::Texto;

constexpr int kUsuario = 9730;
const QString kSenha = QStringLiteral("Regra123");
constexpr int kLinha = 9731;
constexpr int kOrigem = 9731, kMeio = 9732, kDestino = 9733, kAgencia = 9734;
constexpr int kConvencional = 9731, kLeito = 9732;
constexpr int kHorario = 9731;
constexpr int kViagem = 9731;
constexpr int kConexao = 9731, kConexaoPendente = 9732;
constexpr int kFuncionario = 9735;

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

// Answers the next password re-check with the password (OK), or cancels it (an empty one).
inline void ResponderSenha(const QString& senha)
{
    whenModal([senha](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        if (!d) {
            ADD_FAILURE() << "no password re-check";
            return;
        }
        d->edtSenha->setText(senha);
        d->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
        Processar();
        closeIfOpen(*d);
    });
}

// Answers the next choice of options with the option of that index (OK), or cancels it (-1).
inline void ResponderOpcao(int indice)
{
    whenModal([indice](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        if (indice < 0) {
            d->reject();
            return;
        }
        d->findChildren<QRadioButton*>()[indice]->click();
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        Processar();
    });
}

// What a rule is written with; the lists as (table, column, value, type) rows.
struct TRegraTeste {
    QString Descricao = QStringLiteral("ZZ REGRA");
    QString Percentagem = QStringLiteral("10");
    QString Tipo = QStringLiteral("Efetivo");
    int Confirmado = 0;
    QString TipoTarifa = QStringLiteral("LÍQUIDA");
    int Progressivo = 0;
    int PermitirDesctoPoltrona = 0;
    int ExclusivoConexao = 0;
    QString HoraInicial = QStringLiteral("00:00:00");
    QString HoraFinal = QStringLiteral("00:00:00");
};

// The rule with its creation's situation row; its id.
inline int Regra(const TRegraTeste& r = {})
{
    Exec(QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem,"
                        " Progressivo, PermitirDesctoPoltrona, ExclusivoConexao, HoraVigenciaInicial,"
                        " HoraVigenciaFinal) VALUES (:D, :P, :T, :C, :F, 'ZZ MENSAGEM', :G, :S, :X, :HI, :HF)"),
         {{"D", r.Descricao},
          {"P", r.Percentagem},
          {"T", r.Tipo},
          {"C", r.Confirmado},
          {"F", r.TipoTarifa},
          {"G", r.Progressivo},
          {"S", r.PermitirDesctoPoltrona},
          {"X", r.ExclusivoConexao},
          {"HI", r.HoraInicial},
          {"HF", r.HoraFinal}});
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                        " Usuario_Id) VALUES (:Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

// A frequency of the rule (sale dates, or trip dates) with the flags Sunday to Saturday and the
// holiday rule; its Frequencia row's id.
inline int Frequencia(int Regra_Id, bool Viagem = false, const char* Dias = "1111111", const char* Feriado = "IGNORAR")
{
    QStringList dias;
    for (int i = 0; i < 7; ++i)
        dias << QString(QLatin1Char(Dias[i]));
    Exec(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                        " VALUES (%1, :F)")
             .arg(dias.join(QLatin1Char(','))),
         {{"F", QLatin1String(Feriado)}});
    const int f = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO %1 (Desconto_Id, Frequencia_Id) VALUES (:R, :F)")
             .arg(Viagem ? QStringLiteral("DescontoFrequenciaViagem") : QStringLiteral("DescontoFrequencia")),
         {{"R", Regra_Id}, {"F", f}});
    return f;
}

// A period of the frequency (dates as SQL expressions, NULL open), cancelled or not; its
// FrequenciaVigencia id.
inline int Periodo(int Frequencia_Id, const char* Inicio = "NULL", const char* Fim = "NULL", bool Cancelado = false)
{
    Exec(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal) VALUES (%1, 'INICIO', %2,"
                        " IF(%2 IS NULL, NULL, 'FIM'))")
             .arg(QLatin1String(Inicio), QLatin1String(Fim)));
    const int v = int(C().LastInsertId());
    if (Cancelado)
        Exec(QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs)"
                            " VALUES (:V, :U, CURRENT_DATE, CURRENT_TIME, 'X')"),
             {{"V", v}, {"U", kUsuario}});
    Exec(QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (:F, :V)"),
         {{"F", Frequencia_Id}, {"V", v}});
    return int(C().LastInsertId());
}

// A rule that may be confirmed: every day of sale, open at both ends.
inline int RegraValida(const TRegraTeste& r = {})
{
    const int id = Regra(r);
    Periodo(Frequencia(id));
    return id;
}

// The rule's situations as "Situacao/Obs", oldest first.
inline QString Situacoes(int Regra_Id)
{
    return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs) FROM DescontoSituacao WHERE Desconto_Id = :R"
                                " ORDER BY Id"),
                 {{"R", Regra_Id}});
}

inline int Confirmado(int Regra_Id)
{
    return Contar(QStringLiteral("SELECT Confirmado FROM Desconto WHERE Id = :R"), {{"R", Regra_Id}});
}

// The registry on the rule.
inline TFCadDesconto* Abrir(int Regra_Id)
{
    return TFBaseAssDB::ClassExibir<TFCadDesconto>(QStringLiteral("Desconto.Id = ") + QString::number(Regra_Id));
}

// The user logged in, the network, and the data module on the test server.
class RegrasTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hash = GerarHashSenha(kSenha); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZREGRA"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9734"));
        s.SetAsString(QStringLiteral("Funcionario_Id"), QString::number(kFuncionario));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9730, 'ZZ Regras',"
                           " 'ZZREGRA', 'U', '")
                + hash + QStringLiteral("')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9731, 'ZZ PAIS', 'ZR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9731, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9731, 9731, 9731)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (9731, 'ZR', 'ZZ ESTADO',"
                           " 9731, 9731), (9732, 'ZS', 'ZZ OUTRO ESTADO', 9731, 9731)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9731, 'ZZ CIDADE', 9731)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (9731, '9731', 'ZZ ORIGEM', 'Agência', 9731), (9732, '9732', 'ZZ MEIO', 'Agência', 9731),"
                           " (9733, '9733', 'ZZ DESTINO', 'Agência', 9731),"
                           " (9734, '9734', 'ZZ AGENCIA', 'Agência', 9731)"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES (9731, 'Juridica',"
                " 'ZZ VIACAO', 'VIACAO', 0), (9735, 'Fisica', 'ZZ FUNCIONARIO DA SILVA', 'ZZ FUNCIONARIO', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9731, '09731')"),
            QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (9735, '9735')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (9731, 'ZZ DER', 9731)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " Tipo, PoderConcedente_Id) VALUES (9731, '09731', 9731, 9731, 9733, 'Rodoviário', 9731),"
                           " (9732, '00012', 9731, 9733, 9731, 'Rodoviário', 9731)"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                           " (9731, 'ZC', 'ZZ CONVENCIONAL'), (9732, 'ZL', 'ZZ LEITO')"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES"
                           " (9731, 9731, 'Ida', '08:00:00', 1), (9732, 9732, 'Volta', '10:30:00', 1)"),
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida) VALUES"
                           " (9731, 9731, 'Normal', '2030-03-04', '08:00:00'),"
                           " (9732, 9732, 'Normal', '2030-03-05', '10:30:00')"),
            QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (9731, 1, 1), (9732, 1, 0),"
                           " (9733, 0, 1)"),
            QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                           " Seccionamento_Id_Final) VALUES (9731, 9731, 9731, 9732), (9731, 9732, 9732, 9733)"),
        });
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Regras"), QStringLiteral("ZZREGRA"), QString(), false};
        SetUserControl(&controle);
    }

    void TearDown() override
    {
        kyforms::LiberarForms();
        SetUserControl(nullptr);
    }

    static inline QString hash;
    TKyUserControl controle;
};

} // namespace regrasApoio
