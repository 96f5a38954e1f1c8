#pragma once

// What the connection dialog tests share: the schedule tests' network with a second road line
// 00300 from DESTINO (where line 00100 ends) to GARAGEM, trips written straight into their table
// and connections of such trips, each stretch riding a trip from ORIGEM to DESTINO or from DESTINO
// to GARAGEM in turn.

#include "horarios_apoio.h"

#include "Principal.h"
#include "uConsHorarioAlvos.h"
#include "uServicos.h"

#include <QAction>

#include <memory>

namespace horarios {

constexpr int kLinhaConexao = 3;

// The connection registry as the find dialog and the console reach it: the filters it was given.
class CadastroConexao : public TExibirCadastroFiltrado {
public:
    explicit CadastroConexao(QStringList* filtros) : m_filtros(filtros) {}
    void Exibir(const QString& Filtro) override { *m_filtros << Filtro; }

private:
    QStringList* m_filtros;
};

class ConexaoTeste : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                            " Tipo, PoderConcedente_Id) VALUES (3, '00300', 1, 2, 3, 'Rodoviário', 1)"));
        janela = std::make_unique<TFPrincipal>();
        mniCadHorarioConexao = janela->ItemMenu(QStringLiteral("mniCadHorarioConexao"));
        if (!mniCadHorarioConexao) {
            mniCadHorarioConexao = new QAction(janela.get());
            mniCadHorarioConexao->setObjectName(QStringLiteral("mniCadHorarioConexao"));
        }
        mniCadHorarioConexao->setVisible(true);
        mniCadHorarioConexao->setEnabled(true);
    }
    void TearDown() override
    {
        TServico<TExibirCadastroFiltrado>::Remover(QStringLiteral("TFCadHorarioConexao"));
        HorarioTeste::TearDown();
        janela.reset();
    }

    void RegistrarCadastro()
    {
        TServico<TExibirCadastroFiltrado>::Registrar(QStringLiteral("TFCadHorarioConexao"),
                                                     std::make_unique<CadastroConexao>(&filtros));
    }

    // A trip of a schedule on the date ("yyyy-mm-dd") at the hour; its id.
    static int Viagem(int horario, const char* data, const char* hora)
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                            " VALUES (:H, :D, :Hora, 1, 1)"),
             {{"H", horario}, {"D", QString::fromLatin1(data)}, {"Hora", QString::fromLatin1(hora)}});
        return UltimoId();
    }

    // A connection over the trips, in order, with "Normal" as its first situation; its id.
    static int Conexao(std::initializer_list<int> viagens, bool confirmado = false, int matriz = 0)
    {
        Exec(QStringLiteral("INSERT INTO HorarioConexao (HorarioConexao_Id_Matriz, Matriz, Confirmado, DataRegistro,"
                            " HoraRegistro) VALUES (:M, :EMatriz, :C, CURRENT_DATE, CURRENT_TIME)"),
             {{"M", matriz == 0 ? Variant::null() : Variant(matriz)},
              {"EMatriz", matriz == 0 ? 1 : 0},
              {"C", confirmado ? 1 : 0}});
        const int id = UltimoId();
        int i = 0;
        for (int v : viagens) {
            const bool ida = i++ % 2 == 0;
            Exec(QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id,"
                                " Seccionamento_Id_Inicial, Seccionamento_Id_Final) VALUES (:C, :V, :I, :F)"),
                 {{"C", id}, {"V", v}, {"I", ida ? 1 : 2}, {"F", ida ? 2 : 3}});
        }
        Situacao(id, "Normal");
        return id;
    }

    static void Situacao(int conexao, const char* situacao)
    {
        Exec(QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                            " HoraRegistro, Usuario_Id) VALUES (:C, :S, 'Sistema', CURRENT_DATE, CURRENT_TIME, 7)"),
             {{"C", conexao}, {"S", QString::fromLatin1(situacao)}});
    }

    std::unique_ptr<TFPrincipal> janela;
    QAction* mniCadHorarioConexao = nullptr;
    QStringList filtros;
};

} // namespace horarios
