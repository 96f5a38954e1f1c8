#pragma once

#include "uAtualizarViagem.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class SqlConnection;
class TTemposViagens;

// Fills trips just inserted, which have no stops, restrictions, beds, special seats or situation
// yet, with the same rows in the same order as the silent plain copies followed by the situation
// "Normal" with the note "Sistema": each schedule's date-free data is read once, the day rules are
// applied here, the kilometres and times are asked once per distinct set of stops and km/time set,
// and each table takes a batch's rows in a few multi-row statements. Trip generation runs it batch
// by batch inside its transaction.
class TPreencherViagemNova {
public:
    explicit TPreencherViagemNova(SqlConnection& Conexao);
    ~TPreencherViagemNova();
    TPreencherViagemNova(const TPreencherViagemNova&) = delete;
    TPreencherViagemNova& operator=(const TPreencherViagemNova&) = delete;

    void Preencher(const QList<int>& Viagens);

    struct THorario;

private:
    const THorario& horario(int Horario_Id);

    SqlConnection& m_conexao;
    std::map<int, std::unique_ptr<THorario>> m_horarios;
    std::unique_ptr<TTemposViagens> m_tempos;
};
