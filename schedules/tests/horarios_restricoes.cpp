// The restrictions page: the save checks of a restriction, the sections typed among the schedule's
// own stops, the order by the stops' route km, and "Limpar" with the password, taking each
// restriction with its periods.

#include "KyStrUtils.h"
#include "Formats.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"

#include "horarios_apoio.h"

namespace horarios {

class Restricoes : public HorarioTeste {
protected:
    // The logged user's password, checked by the user control as the password dialog asks.
    void SetUp() override
    {
        HorarioTeste::SetUp();
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :Hash WHERE IdUser = :Id"),
             {{"Hash", GerarHashSenha(QStringLiteral("Senha1234"))}, {"Id", kUsuario}});
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZ"), QString(), false};
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        HorarioTeste::TearDown();
        SetUserControl(nullptr);
    }
    TKyUserControl controle;

    // A schedule with the stops ORIGEM (km 0) and DESTINO (km 100); GARAGEM is no stop of it.
    int HorarioComParadas()
    {
        const int h = Horario();
        Parada(h, 1);
        Parada(h, 3);
        return h;
    }
    static void ResponderSenha(int resposta)
    {
        whenModal([resposta](QWidget* w) {
            auto* d = qobject_cast<TFConfSenhaDlg*>(w);
            ASSERT_NE(d, nullptr);
            d->edtSenha->setText(QStringLiteral("Senha1234"));
            d->setModalResult(resposta);
            Processar();
            closeIfOpen(*d);
        });
    }
};

// Each case a new restriction: the codes typed (or, with a leading '=', set as the search sets
// them, the type left alone) and the outcome of the save.
TEST_F(Restricoes, VerificacoesAoSalvar)
{
    TFCadHorario* form = Abrir(HorarioComParadas());
    TKyZDataSet* ds = form->dsHorarioRestricao;
    ds->Open();
    struct Caso {
        const char* nome;
        const char* origem;
        const char* destino;
        std::optional<QString> erro;
        const char* tipos; // TipoInicial/TipoFinal stored
    };
    const std::vector<Caso> casos = {
        {"no section at all", "", "", QStringLiteral("O campo 'Origem' não pode ficar em branco."), nullptr},
        {"equal sections", "0001", "1", QStringLiteral("'Origem' e 'Destino' não podem ser iguais."), nullptr},
        {"a section that is no stop", "0003", "", QStringLiteral("Seccionamento não cadastrado ou indisponível: 0003"),
         nullptr},
        {"searched origin without its type", "=1", "0002",
         QStringLiteral("O campo 'Tipo origem' não pode ficar em branco."), nullptr},
        {"searched destination without its type", "0001", "=2",
         QStringLiteral("O campo 'Tipo destino' não pode ficar em branco."), nullptr},
        {"only a destination", "", "0002", std::nullopt, "-/Destino"},
        {"origin and destination", "1", "0002", std::nullopt, "Origem/Destino"},
    };
    for (const Caso& c : casos) {
        ds->Append();
        const auto secc = [&](const char* prefixo, const char* texto) {
            const QString p = QLatin1String(prefixo);
            if (texto[0] == '=') {
                const int id = QString::fromLatin1(texto + 1).toInt();
                ds->ForceValue(p + QStringLiteral("_Id"), Variant(id));
                ds->ForceValue(p + QStringLiteral("_Codigo"), Variant(StrZero(QString::number(id), 4)));
            } else {
                ds->FieldByName(p + QStringLiteral("_Codigo")).setText(QLatin1String(texto));
            }
        };
        const auto erro = Erro([&] {
            secc("Origem", c.origem);
            secc("Destino", c.destino);
            ds->Post();
        });
        EXPECT_EQ(erro, c.erro) << c.nome;
        if (erro) {
            ds->Cancel();
            continue;
        }
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(IFNULL(TipoInicial, '-'), '/', IFNULL(TipoFinal, '-'))"
                                       " FROM HorarioRestricao WHERE Id = :Id"),
                        {{"Id", ds->FieldByName(QStringLiteral("Id")).AsInteger()}}),
                  QLatin1String(c.tipos))
            << c.nome;
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioRestricao")), 2);
}

// By the route km of the origin stop, then of the destination; those without an origin first.
TEST_F(Restricoes, OrdemPelaKmDasParadas)
{
    const int h = HorarioComParadas();
    Exec(QStringLiteral(
             "INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
             " Seccionamento_Id_Final, TipoFinal) VALUES (:H, 2, 'Origem', NULL, NULL),"
             " (:H, 1, 'Origem', 2, 'Destino'), (:H, NULL, NULL, 1, 'Destino'), (:H, 1, 'Origem', NULL, NULL)"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    TKyZDataSet* ds = form->dsHorarioRestricao;
    ds->Open();
    QStringList ordem;
    for (ds->First(); !ds->Eof(); ds->Next())
        ordem << ds->FieldByName(QStringLiteral("Origem_Codigo")).AsString() + QLatin1Char('>')
                     + ds->FieldByName(QStringLiteral("Destino_Codigo")).AsString();
    EXPECT_EQ(ordem.join(QLatin1Char(' ')), QStringLiteral(">0001 0001> 0001>0002 0002>"));
}

// "Limpar" asks the password first: refused, nothing goes; given and confirmed, every
// restriction goes with its periods, their shared rows and cancellations.
TEST_F(Restricoes, LimparPedeSenha)
{
    const int h = HorarioComParadas();
    Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial)"
                        " VALUES (:H, 1, 'Origem'), (:H, 2, 'Origem')"),
         {{"H", h}});
    const int r = Contar(QStringLiteral("SELECT MIN(Id) FROM HorarioRestricao"));
    Periodo("HorarioRestricaoVigencia", "HorarioRestricao_Id", r, QStringLiteral("'2030-01-01'"),
            QStringLiteral("'2030-01-31'"), true);
    Periodo("HorarioRestricaoVigencia", "HorarioRestricao_Id", r, QStringLiteral("'2030-02-01'"),
            QStringLiteral("NULL"));
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagRestricao);

    Mensagens caixas(mrYes);
    ResponderSenha(mrCancel);
    form->navRestricaoLimparClick();
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioRestricao")), 2);

    ResponderSenha(mrOk);
    form->navRestricaoLimparClick();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja excluir todas as restrições?")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HorarioRestricao)"
                                    " + (SELECT COUNT(*) FROM HorarioRestricaoVigencia)"
                                    " + (SELECT COUNT(*) FROM Vigencia) + (SELECT COUNT(*) FROM VigenciaCancel)")),
              0);
    EXPECT_TRUE(form->dsHorarioRestricao->IsEmpty());
}

// The wizard is the schedules' own and shows with nothing registered; "Atualizar viagens", of the
// trips subsystem, stays hidden while it registers nothing, then opens the trip console with the
// schedule, normal trips, from today on.
TEST_F(Restricoes, BotoesDasViagens)
{
    TFCadHorario* form = Abrir(HorarioComParadas());
    EXPECT_FALSE(form->navRestricaoAssistente->isHidden());
    EXPECT_TRUE(form->navRestricaoAssistente->isEnabled());
    EXPECT_TRUE(form->navRestricaoAtualizarViagens->isHidden());
    EXPECT_FALSE(form->navRestricaoAtualizarViagens->isEnabled());
    QString aberto;
    whenModal([&aberto](QWidget* w) {
        aberto = w->objectName();
        qobject_cast<TFBase*>(w)->setModalResult(mrCancel);
    });
    form->navRestricaoAssistenteClick();
    EXPECT_EQ(aberto, QStringLiteral("FHorarioRestricao"));
    struct Console : TExibirConsViagem {
        QStringList* valores;
        explicit Console(QStringList* v) : valores(v) {}
        void Abrir(const QString& Linha, const QString& Hora, const QString& Sentido, const QString& Tipo,
                   const QString& Inicio, const QString& Fim) override
        {
            *valores = {Linha, Hora, Sentido, Tipo, Inicio, Fim};
        }
    };
    QStringList valores;
    TServico<TExibirConsViagem>::Registrar(std::make_unique<Console>(&valores));
    EXPECT_FALSE(form->navRestricaoAtualizarViagens->isHidden());
    form->navRestricaoAtualizarViagens->click();
    TServico<TExibirConsViagem>::Remover();
    EXPECT_EQ(valores, (QStringList{QStringLiteral("00100"), QStringLiteral("08:00"), QStringLiteral("Ida"),
                                    QStringLiteral("Normal"), DateToStr(TDateTime::today()), QString()}));
}

} // namespace horarios
