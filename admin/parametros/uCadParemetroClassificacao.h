#pragma once

// The classifications of system parameters: a classification groups parameters on screen and is
// the second switch of their release to users. One still named by a parameter is not deleted.

#include "uBaseAssDB.h"

class SqlConnection;

class TFCadParemetroClassificacao : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadParemetroClassificacao(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

// Refuses the delete of a classification a parameter uses (read under a lock in the delete's
// transaction, so no parameter takes it meanwhile).
void VerificarClassificacaoEmUso(SqlConnection& Conexao, int Classificacao_Id);

TFCadParemetroClassificacao* ExibirCadParemetroClassificacao();
