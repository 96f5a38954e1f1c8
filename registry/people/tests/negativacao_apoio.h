#pragma once

// What the tests of the negative listing and the anti-fraud list share: a logged-in user with a
// password the re-check dialog checks, three persons (two clients, one not), listings written
// straight into the table, and the re-check dialog answered from the event loop.

#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"

#include "lugares_apoio.h"

#include <QTimer>

namespace negativacaoTestes {

// 9971 a natural person who is a client, 9972 a company that is a client, 9973 a person who is
// not a client; the user 9971 "ZZNEG" is logged in, 9972 "ZZOUTRO" is another user.
constexpr int kCliente = 9971;
constexpr int kEmpresa = 9972;
constexpr int kNaoCliente = 9973;
constexpr int kUsuario = 9971;
constexpr int kOutroUsuario = 9972;
inline const QString kSenha = QStringLiteral("Negativa123");

class ListasClientes : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        TDM& dm = lugares::Dm();
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &dm.Connection;
        SetUserControl(&controle);
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZNEG"));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES"
                           " (9971, 'ZZ NEGATIVADORA', 'ZZNEG', 'U', '%1'), (9972, 'ZZ OUTRO', 'ZZOUTRO', 'U', NULL)")
                .arg(GerarHashSenha(kSenha)),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente) VALUES"
                           " (9971, 'Fisica', 'ZZNEG CLIENTE UM', 'CLIENTE UM', 1),"
                           " (9972, 'Juridica', 'ZZNEG EMPRESA CLIENTE LTDA', 'EMPRESA CLIENTE', 1),"
                           " (9973, 'Fisica', 'ZZNEG SO FORNECEDOR', 'SO FORNECEDOR', 0)"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9971, '197.304.615-62'),"
                           " (9973, '408.261.937-22')"),
            QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (9972, '47.382.165/0001-39')"),
        });
        erros.clear();
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
        SetUserControl(nullptr);
    }

    // A listing of the person written as another workstation would leave it; its id.
    static int Listagem(int pessoa, const char* data, const char* hora, int confirmada, bool cancelada = false)
    {
        SqlConnection& c = lugares::Dm().Connection;
        KyExecSQL(c,
                  QStringLiteral(
                      "INSERT INTO Negativacao (Pessoa_Id, DataOperacao, HoraOperacao, Usuario_Id, Motivo,"
                      " Obs, Confirmada) VALUES (:Pessoa, :Data, :Hora, 9972, 'ZZ MOTIVO', 'ZZ OBS', :Confirmada)"),
                  {{"Pessoa", pessoa},
                   {"Data", QString::fromLatin1(data)},
                   {"Hora", QString::fromLatin1(hora)},
                   {"Confirmada", confirmada}});
        const int id = int(c.LastInsertId());
        if (cancelada)
            Cancelar(id);
        return id;
    }
    static void Cancelar(int negativacao)
    {
        KyExecSQL(
            lugares::Dm().Connection,
            QStringLiteral("INSERT INTO NegativacaoCancel (Negativacao_Id, Usuario_Id, DataOperacao, HoraOperacao)"
                           " VALUES (:Id, 9972, CURDATE(), CURTIME())"),
            {{"Id", negativacao}});
    }
    static int Confirmada(int negativacao)
    {
        return lugares::Contar(QStringLiteral("SELECT Confirmada FROM Negativacao WHERE Id = ")
                               + QString::number(negativacao));
    }

    QStringList erros;
    TKyUserControl controle;
};

// Runs the step answering the password re-check it opens: the password and OK, or Cancel when
// the password is empty. Tells whether the re-check was opened, and with which subtitle.
struct TRespostaSenha {
    bool Aberta = false;
    QString Subtitulo;
};
template <typename F> TRespostaSenha ComSenha(const QString& senha, F&& passo)
{
    TRespostaSenha resposta;
    // Owned here, so that a step that opens no re-check leaves no timer behind.
    QObject dono;
    auto* vigia = new QTimer(&dono);
    vigia->setInterval(5);
    QObject::connect(vigia, &QTimer::timeout, &dono, [&resposta, senha, vigia] {
        auto* d = qobject_cast<TFConfSenhaDlg*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        vigia->stop();
        resposta.Aberta = true;
        resposta.Subtitulo = d->pagMestre->subtitle();
        if (senha.isEmpty()) {
            d->setModalResult(mrCancel);
        } else {
            d->edtSenha->setText(senha);
            d->setModalResult(mrOk);
        }
        lugares::Processar();
        closeIfOpen(*d);
    });
    vigia->start();
    passo();
    return resposta;
}

} // namespace negativacaoTestes
