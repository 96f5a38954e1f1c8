#pragma once

// What the pass tests share: two institutions and two beneficiaries, a country with three
// states (two with a locality and a section each), two vehicle types, a user whose password the
// re-check dialog accepts, passes with periods and situations written straight into the tables,
// and a record of every box shown and every error that reaches the user.

#include "DataModule.h"
#include "KyControls.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"

#include "lugares_apoio.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace passeTestes {

// The persons of the fixture.
constexpr int kInstituicao = 9961;
constexpr int kOutraInstituicao = 9962;
constexpr int kBeneficiario = 9963;
constexpr int kOutroBeneficiario = 9964;
// The states: ZA and ZB have a section each (codes 0093 and 0094), ZC none.
constexpr int kUFA = 9911;
constexpr int kUFB = 9912;
constexpr int kUFC = 9913;
constexpr int kPais = 9901;
constexpr int kSecaoA = 9931;
constexpr int kSecaoB = 9932;
constexpr int kTipoVeiculo = 9941;
constexpr int kUsuario = 9970;
const QString kSenha = QStringLiteral("Passe123");

// Every box shown is recorded and answered from Respostas (Yes when none is left); every error
// that reaches the user's error handler is recorded.
class Mensagens {
public:
    Mensagens()
        : m_responder([this](KyMessage& m) {
              textos << m.text;
              return respostas.isEmpty() ? mrYes : respostas.takeFirst();
          })
    {
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    ~Mensagens() { ApplicationOnException = nullptr; }
    Mensagens(const Mensagens&) = delete;
    Mensagens& operator=(const Mensagens&) = delete;

    QStringList textos;
    QStringList erros;
    QList<int> respostas;

private:
    KyMessageResponder m_responder;
};

// Answers the next password re-check with the password (OK) or cancels it (an empty password).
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
        lugares::Processar();
        closeIfOpen(*d);
    });
}

class PasseTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }

    void SetUp() override
    {
        lugares::Dm();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZPASSE"));
        for (const char* d : {"actPassePermiteInstituicao", "actPassePermiteTodosTipos", "actVoltarPendente"})
            lugares::Direito(d, true);
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES"
                           " (9961, 'Juridica', 'ZZ ASSOCIACAO DOS PASSES', 'ASSOCIACAO'),"
                           " (9962, 'Juridica', 'ZZ OUTRA INSTITUICAO', 'OUTRA'),"
                           " (9963, 'Fisica', 'ZZ BENEFICIARIA UM', 'UM'),"
                           " (9964, 'Fisica', 'ZZ BENEFICIARIO DOIS', 'DOIS')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'ZZ PAIS', 'ZZ')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9905, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9906, 9901, 9905)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                           " (9911, 'ZA', 'ZZ ESTADO A', 9901, 9906), (9912, 'ZB', 'ZZ ESTADO B', 9901, 9906),"
                           " (9913, 'ZC', 'ZZ ESTADO C', 9901, 9906)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9921, 'ZZ CIDADE A', 9911),"
                           " (9922, 'ZZ CIDADE B', 9912)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (9931, '0093', 'ZZ AGENCIA A', 9921), (9932, '0094', 'ZZ AGENCIA B', 9922)"),
            QStringLiteral(
                "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (9941, 'ZV', 'ZZ LEITO')"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('PasseInstituicaoPermitida', '9961')"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9970, 'ZZ Operador',"
                           " 'ZZPASSE', 'U', '")
                + GerarHashSenha(kSenha) + QStringLiteral("')"),
        });
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &lugares::Dm().Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZPASSE"), QString(), false};
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        lugares::LiberarForms();
        SetUserControl(nullptr);
    }

    static SqlConnection& C() { return lugares::Dm().Connection; }

    // A pass written straight into its table; its id.
    static int Passe(const char* numero, int instituicao = kInstituicao, bool confirmado = false,
                     int beneficiario = kBeneficiario, const char* tipo = "Normal")
    {
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO PessoaPasse (Numero, Tipo, DataEmissao, Pessoa_Id_Instituicao,"
                                 " Pessoa_Id_Beneficiario, Confirmado, NecessidadeDeAuxilioNoEmbarque)"
                                 " VALUES (:Numero, :Tipo, CURRENT_DATE, :Instituicao, :Beneficiario, :Confirmado, 0)"),
                  {{"Numero", QString::fromUtf8(numero)},
                   {"Tipo", QString::fromUtf8(tipo)},
                   {"Instituicao", instituicao},
                   {"Beneficiario", beneficiario},
                   {"Confirmado", confirmado ? 1 : 0}});
        return int(C().LastInsertId());
    }

    // A period of the pass given by SQL date expressions (NULL: open); its Vigencia id.
    static int Vigencia(int passe, const QString& inicio, const QString& fim, bool cancelada = false)
    {
        KyExecSQL(C(), QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial, DataFinal) VALUES (%1, 'X', %2)")
                           .arg(inicio, fim));
        const int id = int(C().LastInsertId());
        KyExecSQL(C(), QStringLiteral("INSERT INTO PessoaPasseVigencia (PessoaPasse_Id, Vigencia_Id) VALUES (:P, :V)"),
                  {{"P", passe}, {"V", id}});
        if (cancelada)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel, Obs)"
                                     " VALUES (:V, CURRENT_DATE, CURRENT_TIME, 'X')"),
                      {{"V", id}});
        return id;
    }

    static void Situacao(int passe, const char* situacao)
    {
        KyExecSQL(
            C(), QStringLiteral("INSERT INTO PessoaPasseSituacao (PessoaPasse_Id, Situacao, Obs) VALUES (:P, :S, 'X')"),
            {{"P", passe}, {"S", QString::fromUtf8(situacao)}});
    }

    static void UF(int passe, int uf)
    {
        KyExecSQL(C(), QStringLiteral("INSERT INTO PessoaPasseUF (PessoaPasse_Id, UF_Id) VALUES (:P, :U)"),
                  {{"P", passe}, {"U", uf}});
    }

    TKyUserControl controle;
};

} // namespace passeTestes
